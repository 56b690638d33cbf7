// The import front end: receiving document, open, import, close.
#include "interpreter/CVkFile.h"

#include "foundation/Guard.h"
#include "model/CVkDataAccess.h"

using vk::RaiseIfError;

unsigned long CVkFile::Import(const char* path, unsigned short useExisting, short* docIndex) {
    CVkDataAccess& store = *CVkDataAccess::GetInstance();
    unsigned long result = vk::Guarded([&] {
        if (useExisting == 0) {
            short created = -1;
            RaiseIfError(store.CreateDocument(0, &created));
            if (docIndex != nullptr) *docIndex = created;
        } else {
            // Without an index to read there is no document to name.
            if (docIndex == nullptr) vk::Raise(9, 29);
            RaiseIfError(store.SetActiveDocument(*docIndex));
        }
        RaiseIfError(m_poFormat->Open(path, "rb"));
        RaiseIfError(m_poFormat->ImportToVIF());
        RaiseIfError(m_poFormat->Close());
    });
    if (result != 0) m_poFormat->Close();
    return result;
}
