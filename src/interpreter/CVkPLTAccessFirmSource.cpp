// The import driver: the file is read in chunks of its own buffer and every byte goes through the
// interpreter's per-byte step, which also hands a finished arc to the builder after each byte; a large file
// on a reading thread beside the builder.
#include "interpreter/CVkPLTAccessFirmSource.h"

#include "foundation/Guard.h"
#include "interpreter/Commands.h"
#include "interpreter/Drawing.h"
#include "interpreter/ImportLimits.h"
#include "interpreter/ImportReport.h"
#include "interpreter/Interpreter.h"
#include "interpreter/PathBoundsThread.h"
#include "interpreter/ReadingThread.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

constexpr unsigned short kReadFailed = 3;
constexpr std::int16_t kDialectUndecided = 3;

// The sink points at the builder on the driver's stack; it must not outlive the run, however the run ends.
struct SinkAttachment {
    vk::PLTFirmState& st;
    SinkAttachment(vk::PLTFirmState& state, vk::PlotSink* sink) : st(state) { st.sink = sink; }
    ~SinkAttachment() { st.sink = nullptr; }
};

// The import's allowance of hand-overs: the fixed allowance for what curves may add, plus kHandOversPerByte
// for every byte of the file. A line or point takes at least two bytes of any file (a polyline-encoded
// point) and a finely chorded circle some 500 hand-overs a byte, so no file of ordinary drawing, however
// large, reaches the limit, while a short file whose figures multiply into chords stays bounded. The length
// of a stream that cannot seek (a pipe) is unknown: it gets the fixed allowance.
// `start` and `length` are set to where the stream is and the bytes from there to its end, or -1 when it
// cannot tell.
std::int64_t HandOverAllowance(std::FILE* stream, long& start, std::int64_t& length) {
    start = std::ftell(stream);
    length = -1;
    if (start < 0 || std::fseek(stream, 0, SEEK_END) != 0) return vk::kMaxImportHandOvers;
    const long end = std::ftell(stream);
    // Back to where the file was; a stream that seeks once but not back cannot be read as it was given.
    if (std::fseek(stream, start, SEEK_SET) != 0) vk::Raise(1, kReadFailed);
    if (end < 0) return vk::kMaxImportHandOvers;
    length = end > start ? static_cast<std::int64_t>(end) - start : 0;
    if (end <= start) return vk::kMaxImportHandOvers;
    // Some streams report lengths near the largest offset (a folder on some file systems): saturate.
    const std::int64_t room = (std::numeric_limits<std::int64_t>::max() - vk::kMaxImportHandOvers) /
                              vk::kHandOversPerByte;
    return vk::kMaxImportHandOvers + (length < room ? length : room) * vk::kHandOversPerByte;
}

// The hard-clip corner of the media in whole plotter units at the import's step size.
double HardClipUnits(double millimetres, double stepSize) {
    return static_cast<double>(vk::SaturateToInt32(std::trunc(millimetres / std::fabs(stepSize))));
}

constexpr vk::DialectDecision::Rule kNoRule = vk::DialectDecision::kNoDecision;

// The report's tallies come from the state however the run ends.
struct TallyOnExit {
    const vk::PLTFirmState& st;
    bool penLayers;
    VKIMPORTREPORT* report;
    ~TallyOnExit() {
        if (report != nullptr) vk::TakeTallies(st, penLayers, *report);
    }
};

// While the file is read on a thread of its own, the builder works on a record of its own, which starts as
// the plotter state and gets the pen state of each hand-over; Back (or the end of the run, however it ends)
// copies what the builder wrote into the plotter state and puts the builder back on it.
struct BuilderView {
    CVkPLTImportData& builder;
    vk::PLTFirmState& st;
    std::unique_ptr<vk::PLTFirmState> record;
    BuilderView(CVkPLTImportData& b, vk::PLTFirmState& state, bool wanted) : builder(b), st(state) {
        if (!wanted) return;
        record.reset(new vk::PLTFirmState(st));
        builder.Bind(*record);
    }
    ~BuilderView() { Back(); }
    void Back() {
        if (record == nullptr) return;
        vk::CopyBuilderFields(*record, st);
        builder.Bind(st);
        record.reset();
    }
};

// The builder's bounds thread for as long as this lives; the path still waiting is settled at the end.
struct BoundsAttachment {
    CVkPLTImportData& builder;
    BoundsAttachment(CVkPLTImportData& b, vk::PathBoundsThread* thread) : builder(b) {
        builder.SetBoundsThread(thread);
    }
    ~BoundsAttachment() { builder.SetBoundsThread(nullptr); }
    BoundsAttachment(const BoundsAttachment&) = delete;
    BoundsAttachment& operator=(const BoundsAttachment&) = delete;
};

}  // namespace

CVkPLTAccessFirmSource::CVkPLTAccessFirmSource() : m_oImportData(vk::FirmState()) {}

unsigned long CVkPLTAccessFirmSource::Interpret(std::FILE* stream, double stepSize) {
    return Interpret(stream, stepSize, vk::ImportSettings{}, nullptr);
}

unsigned long CVkPLTAccessFirmSource::Interpret(std::FILE* stream, double stepSize,
                                                const vk::ImportSettings& settings, VKIMPORTREPORT* report) {
    return vk::Guarded([&] {
        vk::PLTFirmState& st = vk::FirmState();
        vk::ResetFirmState(st);
        st.stepSize = stepSize;
        if (settings.mediaWidth > 0 && settings.mediaHeight > 0) {
            st.hardClipX = HardClipUnits(settings.mediaWidth, stepSize);
            st.hardClipY = HardClipUnits(settings.mediaHeight, stepSize);
        }
        st.penLayers = settings.penLayers ? 1 : 0;
        TallyOnExit tally{st, settings.penLayers, report};
        if (report != nullptr) report->layers = 1;
        // Every line and arc goes to the builder through the import's allowance (ImportLimits.h).
        long start = -1;
        std::int64_t length = -1;
        const std::int64_t allowance = HandOverAllowance(stream, start, length);
        vk::HandOverBudget budget(m_oImportData, allowance);
        SinkAttachment attach(st, &budget);
        st.dialect = kDialectUndecided;

        std::unique_ptr<unsigned char[]> buffer(new unsigned char[kReadChunk]);
        std::size_t got = std::fread(buffer.get(), 1, kReadChunk, stream);
        // The first chunk holds the look-ahead whole (fread returns short only at the end or on an error), so
        // the file is interpreted from this same chunk instead of seeking back to its start.
        const std::size_t lookAhead = std::min(got, vk::kDialectLookAhead);
        vk::DialectDecision why{kNoRule, 0, 0};
        const int detected = vk::DetectDialect(buffer.get(), lookAhead, why);
        st.dialect = static_cast<std::int16_t>(settings.dialect == vk::ImportSettings::kDetect ? detected
                                                                                              : settings.dialect);
        if (report != nullptr) {
            report->dialect = st.dialect == 0 ? VK_IM_DIALECT_HPGL : VK_IM_DIALECT_GPGL;
            report->dialectSet = settings.dialect == vk::ImportSettings::kDetect ? 0 : 1;
            report->detectedDialect = detected == 0 ? VK_IM_DIALECT_HPGL : VK_IM_DIALECT_GPGL;
            report->detectionRule = why.rule;
            report->decidingCount = static_cast<unsigned int>(why.count);
            report->decidingOffset = why.count != 0 ? static_cast<long long>(why.first) : -1;
            for (std::size_t i = 0; i < why.count; ++i) report->decidingBytes[i] = buffer[why.first + i];
            report->firstByteCount = static_cast<unsigned int>(lookAhead);
            std::memcpy(report->firstBytes, buffer.get(), lookAhead);
        }
        // A plotter initialised before the file arrived has run IN already.
        if (settings.initialised) vk::Initialise(st);

        // A refused hand-over ends the reading where it is; any other raised code ends the import. A large
        // file is read on a thread of its own while this one builds (ReadingThread.h); the builder then works
        // on a state record of its own, whose fields come back into the plotter state however the run ends.
        std::uint64_t read = 0;
        bool refused = false;
        const vk::ReadingPlan plan{stream, buffer.get(), kReadChunk, got, start, length, allowance};
        BuilderView view(m_oImportData, st, vk::WantsReadingThread(plan));
        const std::uint32_t fed = vk::Guarded([&] {
            if (view.record != nullptr) {
                // While the interpreter runs beside it, the builder leaves finished paths' bounds to a
                // worker: every path has them when this block is left.
                vk::PathBoundsThread bounds;
                const BoundsAttachment attached(m_oImportData, bounds.Start() ? &bounds : nullptr);
                if (vk::ReadOnReadingThread(st, plan, m_oImportData, *view.record, read, refused)) return;
                view.Back();  // no thread: read on this one
            }
            vk::ReadToEnd(st, stream, buffer.get(), kReadChunk, got, read);
        });
        view.Back();
        const bool exhausted = budget.Exhausted() || refused;
        if (report != nullptr) report->bytesRead = read;
        if (exhausted) {
            if (report != nullptr) {
                report->limit = VK_IM_LIMIT_ALLOWANCE;
                report->limitOffset = vk::CurrentOffset(st);
                report->bytesRead = static_cast<unsigned long long>(vk::CurrentOffset(st)) + 1;
            }
        } else {
            vk::RaiseIfError(fed);
            if (st.cappedFigures != 0 && report != nullptr) {
                report->limit = VK_IM_LIMIT_FIGURE_CHORDS;
                report->limitOffset = st.firstCapped;
            }
        }
        if (std::ferror(stream)) vk::Raise(1, kReadFailed);
        if (report != nullptr && st.penLayers != 0 && st.penLayersMade > 1) {
            report->layers = static_cast<unsigned int>(st.penLayersMade);
        }

        // A command still incomplete at the end of the file is not executed.
        vk::RaiseIfError(m_oImportData.FinishPath(st.newComponent));
        if (exhausted) vk::Raise(1, vk::kImportLimitCode);
        if (st.cappedFigures != 0) vk::Raise(1, vk::kFigureCappedCode);
    });
}
