// Standard input as a file the import command can open by path. The command reads a path, so a pipe's bytes
// are first kept in a temporary file that has no name in any directory and goes away with the program.
#ifndef PLOTIMPORT_STANDARDINPUT_H
#define PLOTIMPORT_STANDARDINPUT_H

#include <string>

namespace plotimport {

// A read-write file in the temporary directory ($TMPDIR, else /tmp) that no directory entry names, closed on
// exec; -1 with errno when none can be made.
int UnnamedTemporaryFile();

class StandardInputFile {
public:
    StandardInputFile() = default;
    ~StandardInputFile();
    StandardInputFile(const StandardInputFile&) = delete;
    StandardInputFile& operator=(const StandardInputFile&) = delete;

    // Makes standard input readable by path; false with `error` (the reason) when it cannot.
    bool Open(std::string& error);
    // A /proc/self/fd path naming the bytes of standard input from its start.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int copy_ = -1;
};

}  // namespace plotimport

#endif
