// An output written to a temporary file beside its target and renamed onto it only when complete, so that a
// failure never leaves a half-written file under the target's name. "-" is standard output; a device, a pipe
// or a socket already at the target's name, or a descriptor's name such as /dev/stdout, is written to directly.
//
// Renaming onto an existing file makes some file systems (ext4) write the new file out to disk before the
// rename returns, so that a crash cannot leave an empty file under the old name. For a large output that
// takes a tenth of a second; with WriteBackEarly a second thread starts writing out each megabyte as soon as
// it is complete, while the rest is still being written, and the rename finds little left to do. What reaches
// the disk and when the output is complete do not change.
//
// Freeing a large replaced file after the rename is mostly dropping its pages from the page cache. With
// ForgetReplacedPagesEarly a second thread drops them while the output is still being made: the file keeps
// its content, which is on disk, and only its cached copy goes.
#ifndef PLOTIMPORT_OUTPUTFILE_H
#define PLOTIMPORT_OUTPUTFILE_H

#include <cstdio>
#include <memory>
#include <string>

#include "BackgroundLoop.h"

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
    // Starts writing the temporary file out to disk behind the writing (see above). Nothing for standard
    // output, on systems without the call, or when no thread can be started.
    void WriteBackEarly();
    bool WritingBackEarly() const { return writeBack_ != nullptr; }
    // Starts dropping the cached pages of the file the output will replace (see above), unless it is the file
    // at `input`. Nothing for a target that is not a regular file of a megabyte or more with one name, or when
    // no thread can be started.
    void ForgetReplacedPagesEarly(const std::string& input);
    bool ForgettingReplacedPages() const { return forget_ != nullptr; }
    // Flushes, closes and renames onto the target; false with `error` when any step fails.
    bool Commit(std::string& error);
    // After a commit that replaced a large file: a descriptor that keeps the replaced file's content until it
    // is closed, so that the rename only unlinks it and its pages and blocks are freed when the caller closes
    // it, at a time of its choosing. -1 when none was kept; the caller closes what it takes.
    int TakeReplacedFile();

private:
    void StopWriteBack();
    void StopForgetting();
    bool WriteInPlace(int fd, std::string& error);

    std::unique_ptr<BackgroundLoop> writeBack_;
    std::unique_ptr<BackgroundLoop> forget_;
    int forgetting_ = -1;  // the replaced file, while its pages are dropped
    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    int replaced_ = -1;
    bool standardOutput_ = false;
    bool inPlace_ = false;  // written to the target itself: a device, a pipe, a socket, a descriptor's file
};

}  // namespace plotimport

#endif
