// The file-format strategy of the import front end: the open byte stream of the file and the operations every
// file format offers.
#ifndef VK_INTERPRETER_CVKFORMATSTRATEGY_H
#define VK_INTERPRETER_CVKFORMATSTRATEGY_H

#include <cstdio>

class CVkFormatStrategy {
public:
    CVkFormatStrategy() = default;
    // Closes a stream that is still open, so that no failure path can leak it.
    virtual ~CVkFormatStrategy();
    CVkFormatStrategy(const CVkFormatStrategy&) = delete;
    CVkFormatStrategy& operator=(const CVkFormatStrategy&) = delete;

    // Opens the file as a byte stream in the stream library's `mode`, without locking it against other
    // readers or writers. The path bytes go to the platform unchanged. (1,2) when it cannot be opened.
    virtual unsigned long Open(const char* path, const char* mode);
    // Closes the stream if one is open and forgets it, so a second Close does nothing. (1,4) when closing
    // fails.
    virtual unsigned long Close();
    // Reads the open file into the active VIF document.
    virtual unsigned long ImportToVIF() = 0;
    // Writes the active VIF document out in this format.
    virtual unsigned long ExportFromVIF() = 0;

protected:
    std::FILE* m_poStream = nullptr;
};

#endif
