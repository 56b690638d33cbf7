// The plot-file importer: reads an HP-GL or GP-GL plot file into a VIF document of the store.
//
// VkImPLTToVIF reads a file the way the plotter's firmware does, with nothing set on its panel.
// VkImPLTToVIFWithSettings does the same with the panel settings of VKIMPORTSETTINGS (each one off by default, so
// a null or zeroed record reads exactly like VkImPLTToVIF) and fills a VKIMPORTREPORT that says what was read
// and what was left out. VkImGetLastImportReport hands out the report of the process's most recent import.
//
// Both records carry their own size in bytes as their first field, so that they can grow: a caller sets `size`
// to sizeof the record as it was compiled. A settings record shorter than the library's gives the defaults
// for the fields it does not hold whole; a report record shorter than the library's receives only the bytes
// that fit (its `size` field is left as the caller set it). A size too small to hold the size field itself is
// refused with VK_IM_ERROR_RECORD_SIZE. New fields are only ever added at the end.
#ifndef VK_VKIM_H
#define VK_VKIM_H

#include "VkError.h"

extern "C" {

// Dialects: VKIMPORTSETTINGS::dialect and VKIMPORTREPORT::dialect, detectedDialect.
enum VkImDialect {
    VK_IM_DIALECT_AUTO = 0,  // settings only: detect it from the first bytes, as the firmware does
    VK_IM_DIALECT_HPGL = 1,
    VK_IM_DIALECT_GPGL = 2,
};

// Result codes of the importer besides 0 and the codes of the document store.
enum VkImResult : unsigned long {
    VK_IM_NOTHING_DRAWN = 1,                // the bare 1: the file drew nothing with the pen down
    VK_IM_ERROR_OPEN = 0x01000201,          // gMakeErrCode(1, 2): the file cannot be opened
    VK_IM_ERROR_READ = 0x01000301,          // gMakeErrCode(1, 3): reading the file failed
    VK_IM_ERROR_CLOSE = 0x01000401,         // gMakeErrCode(1, 4): closing the file failed
    VK_IM_ERROR_RECORD_SIZE = 0x01000601,   // gMakeErrCode(1, 6): a record's size cannot hold its size field
    VK_IM_ERROR_SETTING = 0x01000D01,       // gMakeErrCode(1, 13): a setting outside its values
    VK_IM_ERROR_NULL = 0x01001001,          // gMakeErrCode(1, 16): no record to fill
    // The two resource limits (see the README). The drawing is kept: the import is complete up to the limit.
    VK_IM_FIGURE_CAPPED = 0x01001E01,       // gMakeErrCode(1, 30): a figure was drawn with fewer chords
    VK_IM_READING_STOPPED = 0x01001F01,     // gMakeErrCode(1, 31): reading stopped at the allowance
};

// The panel settings of an import. All zero is the firmware's own state: every default as VkImPLTToVIF.
struct VKIMPORTSETTINGS {
    unsigned int size;  // sizeof(VKIMPORTSETTINGS) as the caller knows it
    // VK_IM_DIALECT_AUTO detects the dialect from the first bytes; HPGL or GPGL reads the file in that one,
    // whatever it starts with (the way a plotter set to one command mode reads it).
    int dialect;
    // The media loaded, in millimetres; both 0 for none. With media the plotter's hard-clip area is (0, 0) to
    // the media's corner in plotter units at the import's step size (truncated to whole units), and IN and IP
    // without parameters put P1 and P2 on its corners (without media both lie at 0 and P2 one unit off).
    // Both must be finite and positive, or both 0.
    double mediaWidth, mediaHeight;
    // Non-zero: the plotter was initialised before the file arrived, as if IN ran before the first byte (the
    // label terminator is then ETX from the start, P1 and P2 are on the hard-clip area).
    int initialised;
    // Non-zero: each pen's paths go into a layer of their own named "Pen N", the layers in the order the pens
    // first draw. A pen is chosen by HP-GL SP (also inside PE) and GP-GL J; before any choice it is pen 1.
    // Choosing another pen ends the path being drawn. Without it all paths go into "SVPlotFileLayer".
    int penLayers;
};

// Kinds of commands recognised and not drawn: VKIMPORTSKIPPED::kind.
enum VkImSkippedKind {
    VK_IM_SKIPPED_LABEL = 1,  // text: LB, BL, WD, KB (their characters are read and drawn as nothing)
    VK_IM_SKIPPED_FILL = 2,   // fills and polygons: FT, RA, RR, WG, PM, EP, FP
    VK_IM_SKIPPED_OTHER = 3,  // every other command read without effect on the drawing
};

// Resource limits: VKIMPORTREPORT::limit.
enum VkImLimit {
    VK_IM_LIMIT_NONE = 0,
    VK_IM_LIMIT_FIGURE_CHORDS = 1,  // result VK_IM_FIGURE_CAPPED
    VK_IM_LIMIT_ALLOWANCE = 2,      // result VK_IM_READING_STOPPED (reported when both were reached)
};

// What decided the dialect when it was detected: VKIMPORTREPORT::detectionRule.
enum VkImDetection {
    VK_IM_DETECTED_ESCAPE = 1,        // an ESC byte: HP-GL
    VK_IM_DETECTED_MNEMONIC = 2,      // the first pair is an HP-GL mnemonic (or "!g"): HP-GL
    VK_IM_DETECTED_NOT_MNEMONIC = 3,  // the first pair is no HP-GL mnemonic: GP-GL
    VK_IM_DETECTED_DIGIT = 4,         // a digit after a first byte: GP-GL
    VK_IM_DETECTED_NO_DECISION = 5,   // the first bytes decided nothing (an empty file too): GP-GL
};

// Entries of VKIMPORTREPORT::skipped: room for every command of both dialects that can be reported.
#define VK_IM_MAX_SKIPPED 128

// One command recognised and not drawn.
struct VKIMPORTSKIPPED {
    char mnemonic[4];          // zero-terminated: "LB", "!PG" (after '!'), a GP-GL character such as "J"
    int kind;                  // VkImSkippedKind
    unsigned long long count;  // times the command was recognised
    long long firstOffset;     // byte offset in the file of its first occurrence (where its name begins)
};

// What an import read and made. Offsets count bytes from the start of the file; -1 where there is none.
struct VKIMPORTREPORT {
    unsigned int size;     // sizeof(VKIMPORTREPORT) as the caller knows it
    unsigned long result;  // the import's result code

    // The dialect the file was read in (VK_IM_DIALECT_HPGL or GPGL; 0 when the file was not read), and
    // whether the settings chose it (1) or it was detected (0).
    int dialect;
    int dialectSet;
    // What the firmware's detection gives for this file, also when the settings chose the dialect, and why.
    int detectedDialect;
    int detectionRule;  // VkImDetection
    // The byte or bytes that decided it (the pair "BP", the ESC, a letter and its digit; none for
    // VK_IM_DETECTED_NO_DECISION), as they stand in the file, and the offset of the first of them.
    unsigned char decidingBytes[2];
    unsigned int decidingCount;
    long long decidingOffset;
    // The first bytes of the file, as many as the detection looks at (15, fewer in a shorter file).
    unsigned char firstBytes[16];
    unsigned int firstByteCount;
    // Bytes interpreted: the whole file, or up to and including the byte at which reading stopped.
    unsigned long long bytesRead;

    // Commands recognised and not drawn, in the order of their first occurrence; skippedCount entries used.
    VKIMPORTSKIPPED skipped[VK_IM_MAX_SKIPPED];
    unsigned int skippedCount;
    // Bytes that formed no command the dialect knows (an unknown mnemonic up to its terminator, stray bytes),
    // and where the first of them begins.
    unsigned long long unknownBytes;
    long long firstUnknownOffset;
    // Plotter errors recorded, by number minus 1: 1 a Q move, 2 a wrong number of parameters or a number
    // after the last one, 3 a parameter out of range; the offset of the byte at which each was first recorded
    // (the command's terminator, or the extra digit).
    unsigned long long errorCount[3];
    long long firstErrorOffset[3];

    // What was made: paths, their points (Bezier points and arc records) and the straight chords and spline
    // samples that curved figures were drawn with; layers the import made.
    unsigned long long paths;
    unsigned long long points;
    unsigned long long chords;
    unsigned int layers;

    // A label still reading its characters at the end of the file: it took in the rest of the file. Offset of
    // the command that started it, and the terminator it waited for (0 when no IN or DF had run: only a zero
    // byte ends it; the `initialised` setting makes it ETX).
    int labelOpen;
    long long labelOffset;
    int labelTerminator;

    // The resource limit named by the result (VkImLimit) and where it was reached: the start of the command
    // that drew the first capped figure, or the byte at which reading stopped.
    int limit;
    long long limitOffset;
    // Figures drawn with fewer chords than they asked for, and the offset of the first.
    unsigned long long cappedFigures;
    long long firstCappedOffset;
};

unsigned long VkImPLTToVIF(const char* path, unsigned short useExisting, short* docIndex, double* stepSize);

// VkImPLTToVIF with panel settings (null: the defaults) and a report to fill (null: none). The records are
// checked first: a size too small fails with VK_IM_ERROR_RECORD_SIZE, a setting outside its values with
// VK_IM_ERROR_SETTING, before anything is created. The report is filled whatever the result.
unsigned long VkImPLTToVIFWithSettings(const char* path, unsigned short useExisting, short* docIndex,
                                       double* stepSize, const VKIMPORTSETTINGS* settings, VKIMPORTREPORT* report);

// Copies the report of the process's most recent import (by either function; all zero before the first one,
// offsets -1) into `report`, at most report->size bytes. VK_IM_ERROR_NULL without a record.
unsigned long VkImGetLastImportReport(VKIMPORTREPORT* report);
}

#endif
