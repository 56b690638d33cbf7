// The plot-file format: imports an HP-GL or GP-GL plot file into a new layer of the active VIF document.
#ifndef VK_INTERPRETER_CVKPLTFORMAT_H
#define VK_INTERPRETER_CVKPLTFORMAT_H

#include "interpreter/CVkFormatStrategy.h"
#include "interpreter/ImportSettings.h"

#include <vk/VkIm.h>

class CVkPLTFormat : public CVkFormatStrategy {
public:
    // Millimetres per plotter unit when the caller gives 0.0.
    static constexpr double kDefaultStepSize = 0.025;
    // The name of the layer that receives the drawing.
    static constexpr const char* kLayerName = "SVPlotFileLayer";

    // `stepSize` in millimetres per plotter unit; exactly 0.0 means kDefaultStepSize, any other value
    // (negative ones included) is used unchanged.
    explicit CVkPLTFormat(double stepSize);

    // Creates the layer "SVPlotFileLayer" at the front of the active document's layers (so it is layer 0,
    // where the builder puts its paths) and interprets the open file into it.
    unsigned long ImportToVIF() override;
    // Plot files are only read: (1,17).
    unsigned long ExportFromVIF() override;

    double StepSize() const { return m_dStepSize; }

    // The panel settings of the import (the defaults unless set) and the report its run fills (none unless
    // set; the report must outlive ImportToVIF).
    void SetImportSettings(const vk::ImportSettings& settings) { m_oSettings = settings; }
    void SetReport(VKIMPORTREPORT* report) { m_poReport = report; }

private:
    double m_dStepSize;
    vk::ImportSettings m_oSettings;
    VKIMPORTREPORT* m_poReport = nullptr;
};

#endif
