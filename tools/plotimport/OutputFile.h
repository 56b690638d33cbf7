// An output written to a temporary file beside its target and renamed onto it only when complete, so that a
// failure never leaves a half-written file under the target's name. "-" is standard output.
#ifndef PLOTIMPORT_OUTPUTFILE_H
#define PLOTIMPORT_OUTPUTFILE_H

#include <cstdio>
#include <string>

namespace plotimport {

// Makes the directory `path` unless it is one already (its parent must exist); false with `error` otherwise.
bool MakeDirectoryIfMissing(const std::string& path, std::string& error);

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // removes the temporary file unless committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file; false with `error` (the reason) when it cannot be created.
    bool Open(const std::string& target, std::string& error);
    std::FILE* Stream() const { return stream_; }
    // Flushes, closes and renames onto the target; false with `error` when any step fails.
    bool Commit(std::string& error);

private:
    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    bool standardOutput_ = false;
};

}  // namespace plotimport

#endif
