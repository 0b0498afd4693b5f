#pragma once

// The few file operations that writing a data set safely needs, on POSIX and
// on Windows: a file made new under a name no one else has, written and made
// durable; a rename over an existing file; a hard link; removal. Failures
// come back as the system's reason in words.

#include <cstddef>
#include <cstdint>
#include <string>

namespace bgl::files {

// Opens path for writing as a new, empty binary file, never one that is
// there already. Returns the descriptor, or -1 with *taken set when the name
// is in use and *reason set otherwise.
int CreateNew(const std::string& path, bool* taken, std::string* reason);
// Writes all count bytes; false with *reason when they cannot be.
bool WriteAll(int fd, const uint8_t* bytes, std::size_t count, std::string* reason);
// Writes count bytes at offset, over what the file holds there.
bool WriteAt(int fd, uint64_t offset, const uint8_t* bytes, std::size_t count, std::string* reason);
// Makes what was written durable and closes the file.
bool SyncAndClose(int fd, std::string* reason);
void Close(int fd);

// Renames from to to, replacing a file that to names.
bool Replace(const std::string& from, const std::string& to, std::string* reason);
// A second name for the file existing.
bool Link(const std::string& existing, const std::string& name);
void Remove(const std::string& path);

// Makes a new folder that only this user may enter; false when the name is
// taken or the folder cannot be made.
bool MakePrivateFolder(const std::string& path);

bool IsDirectory(const std::string& path);
// A symbolic link (on Windows any reparse point), dangling or not.
bool IsSymbolicLink(const std::string& path);
// Anything under that name, a dangling link too.
bool Exists(const std::string& path);

// Makes the names in a folder durable (its renames and links); nothing on Windows,
// where a rename made with write-through already is.
void SyncFolder(const std::string& path);

unsigned ProcessId();

}  // namespace bgl::files
