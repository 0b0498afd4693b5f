# Writes a C++ source file that holds a text file as one character array.
#   cmake -DINPUT=page.html -DOUTPUT=page.cpp -DNAME=kPage -DNAMESPACE=sim -P embed_text.cmake
file(READ "${INPUT}" content)
string(FIND "${content}" ")WTTEXT\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the raw string's closing mark")
endif()
file(WRITE "${OUTPUT}"
  "// Generated from ${INPUT}; do not edit.\nnamespace ${NAMESPACE} {\nextern const char ${NAME}[];\n"
  "const char ${NAME}[] = R\"WTTEXT(${content})WTTEXT\";\n}\n")
