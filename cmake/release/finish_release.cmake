# The last step of installing the release into OUT (cmake -P, from the
# install rules of package.cmake): the Windows quick start as README.html, the
# docs as HTML pages (the developers' in a folder of their own), the
# changelog as CHANGELOG.html, the licence as LICENSE.txt, the example
# schedule beside its compiled world, the licence of the libraries built in,
# SHA256SUMS.txt over every file. Every text file of the release has Windows
# line ends.
#   cmake -DCMARK=cmark-gfm -DSOURCE=DIR -DVERSION=X.Y.Z -DOUT=DIR
#         -DEXPAT_LICENSE=FILE -P finish_release.cmake

cmake_minimum_required(VERSION 3.20)

function(write_windows_text path text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${path}" "${text}")
endfunction()

function(escape_html out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The developers' pages, in docs\developers\ of the release.
set(developer_pages architecture benchmark fuzzing)
string(REPLACE ";" "|" developer_names "${developer_pages}")

# One Markdown file as a page; ROOT leads from the page back to the top folder.
# FOLDER is where the page sits among the docs: "" (docs\) or "developers".
function(render_page markdown page root)
  set(folder "${ARGV3}")
  execute_process(COMMAND "${CMARK}" -e table -e autolink -e strikethrough --to html "${markdown}"
    OUTPUT_VARIABLE BODY RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cmark-gfm could not render ${markdown}")
  endif()
  # Links between the pages; the example sits in example\ of the release.
  string(REGEX REPLACE "href=\"([^\":#]*)\\.md([\"#])" "href=\"\\1.html\\2" BODY "${BODY}")
  string(REPLACE "href=\"examples/" "href=\"example/" BODY "${BODY}")
  string(REPLACE "href=\"../examples/" "href=\"../example/" BODY "${BODY}")
  if(folder STREQUAL "developers")
    string(REGEX REPLACE "href=\"([a-z-]+\\.html[\"#])" "href=\"../\\1" BODY "${BODY}")
    string(REGEX REPLACE "href=\"\\.\\./(${developer_names})\\.html" "href=\"\\1.html" BODY "${BODY}")
  else()
    string(REGEX REPLACE "href=\"(${developer_names})\\.html" "href=\"developers/\\1.html" BODY "${BODY}")
  endif()
  string(REPLACE "href=\"LICENSE\"" "href=\"LICENSE.txt\"" BODY "${BODY}")
  file(STRINGS "${markdown}" first LIMIT_COUNT 1)
  string(REGEX REPLACE "^#+ *" "" title "${first}")
  escape_html(title "${title}")
  # The body goes in last, so nothing in it is taken for a placeholder.
  file(READ "${CMAKE_CURRENT_LIST_DIR}/page.html.in" text)
  string(REPLACE "@TITLE@" "${title}" text "${text}")
  string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
  string(REPLACE "@ROOT@" "${root}" text "${text}")
  string(REPLACE "@BODY@" "${BODY}" text "${text}")
  write_windows_text("${page}" "${text}")
endfunction()

# The front page for a Windows user; its links name the files as the release
# holds them (docs/install.html, example/alpine_hub.txt).
render_page("${SOURCE}/docs/windows-quick-start.md" "${OUT}/README.html" "")
render_page("${SOURCE}/CHANGELOG.md" "${OUT}/CHANGELOG.html" "")
# The licence as text, to open in Notepad.
file(READ "${SOURCE}/LICENSE" licence)
write_windows_text("${OUT}/LICENSE.txt" "${licence}")
# The users' pages in docs\, the developers' in a folder of their own.
file(GLOB docs "${SOURCE}/docs/*.md")
foreach(doc IN LISTS docs)
  get_filename_component(name "${doc}" NAME_WE)
  if(name IN_LIST developer_pages)
    render_page("${doc}" "${OUT}/docs/developers/${name}.html" "../../" "developers")
  elseif(NOT name STREQUAL "windows-quick-start")
    render_page("${doc}" "${OUT}/docs/${name}.html" "../")
  endif()
endforeach()

# expat's licence asks for its notice beside every copy.
file(READ "${EXPAT_LICENSE}" notice)
write_windows_text("${OUT}/licenses/expat-COPYING.txt" "${notice}")

# The schedule the example world was compiled from, to open in Notepad, and
# the generic list of model titles the importer's --titles can start from.
foreach(text alpine_hub.txt model_titles.txt)
  file(READ "${SOURCE}/examples/${text}" content)
  write_windows_text("${OUT}/example/${text}" "${content}")
endforeach()

file(GLOB_RECURSE files RELATIVE "${OUT}" "${OUT}/*")
list(REMOVE_ITEM files "SHA256SUMS.txt")
list(SORT files)
set(sums "")
foreach(file IN LISTS files)
  file(SHA256 "${OUT}/${file}" hash)
  string(APPEND sums "${hash}  ${file}\n")
endforeach()
write_windows_text("${OUT}/SHA256SUMS.txt" "${sums}")
