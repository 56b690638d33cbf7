// The plot-file format: the receiving layer and the run of the interpreter over the open file.
#include "interpreter/CVkPLTFormat.h"

#include "foundation/Guard.h"
#include "interpreter/CVkPLTAccessFirmSource.h"
#include "model/CVkDataAccess.h"

CVkPLTFormat::CVkPLTFormat(double stepSize) : m_dStepSize(stepSize == 0.0 ? kDefaultStepSize : stepSize) {}

unsigned long CVkPLTFormat::ImportToVIF() {
    return vk::Guarded([&] {
        CVkDataAccess& store = *CVkDataAccess::GetInstance();
        void* layer = nullptr;
        // Position 0 without a reference layer: the front of the layer list.
        vk::RaiseIfError(store.CreateLayer(0, nullptr, &layer));
        vk::RaiseIfError(store.SetLayerName(layer, kLayerName));
        CVkPLTAccessFirmSource source;
        vk::RaiseIfError(source.Interpret(m_poStream, m_dStepSize, m_oSettings, m_poReport));
    });
}

unsigned long CVkPLTFormat::ExportFromVIF() { return gMakeErrCode(1, 17); }
