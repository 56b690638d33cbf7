// The import driver: runs the plotter command interpreter over every byte of an open plot file and hands
// what it draws to the import builder.
#ifndef VK_INTERPRETER_CVKPLTACCESSFIRMSOURCE_H
#define VK_INTERPRETER_CVKPLTACCESSFIRMSOURCE_H

#include "interpreter/ImportBuilder.h"
#include "interpreter/ImportSettings.h"

#include <vk/VkIm.h>

#include <cstddef>
#include <cstdio>

class CVkPLTAccessFirmSource {
public:
    // Bytes read from the file at a time. The interpreter still takes them one by one.
    static constexpr std::size_t kReadChunk = 64 * 1024;

    CVkPLTAccessFirmSource();
    virtual ~CVkPLTAccessFirmSource() = default;
    CVkPLTAccessFirmSource(const CVkPLTAccessFirmSource&) = delete;
    CVkPLTAccessFirmSource& operator=(const CVkPLTAccessFirmSource&) = delete;

    // Resets the plotter state, detects the dialect from the first bytes, feeds every byte of `stream` from
    // its current position to its end once to the interpreter, and finishes the last path. Results: 0; the
    // bare 1 when nothing was drawn with the pen down; (1,3) when reading the file fails; (1,30) when a figure
    // needed more chords than the interpreter draws for one command (the drawing is complete, that figure
    // approximated with fewer chords); (1,31) when the import reached its limit of hand-overs to the builder,
    // the fixed allowance of ImportLimits.h plus one per byte of the file (what was drawn until then is kept,
    // its last path finished); or the code of a failing store operation.
    unsigned long Interpret(std::FILE* stream, double stepSize);

    // The same with panel settings, filling the report's reading fields (dialect, first bytes, bytes read,
    // tallies, limit, layers) when `report` is not null; the caller adds the result and the drawing's counts.
    unsigned long Interpret(std::FILE* stream, double stepSize, const vk::ImportSettings& settings,
                            VKIMPORTREPORT* report);

private:
    CVkPLTImportData m_oImportData;
};

#endif
