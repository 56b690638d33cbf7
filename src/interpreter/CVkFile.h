// The import front end: a file and the format strategy that reads it into a VIF document of the store.
#ifndef VK_INTERPRETER_CVKFILE_H
#define VK_INTERPRETER_CVKFILE_H

#include "interpreter/CVkFormatStrategy.h"

#include <memory>

class CVkFile {
public:
    // Takes ownership of `format`.
    explicit CVkFile(CVkFormatStrategy* format) : m_poFormat(format) {}
    virtual ~CVkFile() = default;
    CVkFile(const CVkFile&) = delete;
    CVkFile& operator=(const CVkFile&) = delete;

    // Prepares the receiving document (useExisting 0: a new document, whose index is written through
    // docIndex; otherwise the document *docIndex is activated, (9,29) when there is none), opens `path`
    // read-only ("rb"), imports it with the format and closes it. On a failure the file is closed all the
    // same and the code is returned; what was added to the document until then stays.
    unsigned long Import(const char* path, unsigned short useExisting, short* docIndex);

private:
    std::unique_ptr<CVkFormatStrategy> m_poFormat;
};

#endif
