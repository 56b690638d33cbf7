// The sandbox, timed program runs and the SVG scan of the Inkscape tests.
#include "InkscapeTestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

// Runs programs in a private directory tree and reduces SVG text to points in millimetres, so that
// tests can compare drawings by number. The Sandbox constructor redirects the environment of this
// process, and RunProgram passes that environment to its children, so the sandbox has to exist
// before a program runs. ReadPageSvg takes tags one by one from NextTag, keeps a stack of
// transforms for the open elements, and has ParsePathData put each point through the combined
// matrix. Bounds then works on those finished page points.
extern char** environ;

namespace inkscapetest {

namespace {

// An affine transform [a c e; b d f].
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // With scale 2 as this and a translation by 10 as inner, e becomes 2 * 10 = 20, so x = 1 lands
    // on 22, which is 2 * (1 + 10).
    Matrix Then(const Matrix& inner) const {  // this * inner: inner applies first
        return {a * inner.a + c * inner.b,     b * inner.a + d * inner.b,     a * inner.c + c * inner.d,
                b * inner.c + d * inner.d,     a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
    Point Apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
};

// Reads until the first token that is no number and keeps what came before it: "0,0 210 297" gives
// four values, "210mm" gives just 210, and text without a leading number gives an empty list.
std::vector<double> Numbers(const std::string& text) {
    std::vector<double> out;
    std::string s = text;
    std::replace(s.begin(), s.end(), ',', ' ');
    std::istringstream in(s);
    // A new stream takes the global locale; the classic one keeps '.' as the decimal point
    // whatever that is.
    in.imbue(std::locale::classic());
    double v = 0;
    while (in >> v) out.push_back(v);
    return out;
}

// The transform attribute: a list of matrix, translate, scale and rotate.
bool ParseTransform(const std::string& text, Matrix& m) {
    // An empty text leaves the identity and succeeds, which is how ReadPageSvg handles elements
    // without a transform attribute.
    m = Matrix{};
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && (std::isspace(static_cast<unsigned char>(text[at])) || text[at] == ',')) ++at;
        if (at >= text.size()) return true;
        const std::size_t open = text.find('(', at), close = text.find(')', at);
        if (open == std::string::npos || close == std::string::npos || close < open) return false;
        std::string name = text.substr(at, open - at);
        // Drops blanks inside the piece before the bracket, so "translate (5)" is recognised too.
        name.erase(std::remove_if(name.begin(), name.end(), [](unsigned char ch) { return std::isspace(ch); }), name.end());
        const std::vector<double> v = Numbers(text.substr(open + 1, close - open - 1));
        Matrix t;
        if (name == "matrix" && v.size() == 6) {
            t = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (name == "translate" && !v.empty()) {
            t.e = v[0];
            // A missing second number means 0 here but repeats the first in scale: "translate(5)"
            // moves by 5,0 and "scale(2)" enlarges both axes.
            t.f = v.size() > 1 ? v[1] : 0;
        } else if (name == "scale" && !v.empty()) {
            t.a = v[0];
            t.d = v.size() > 1 ? v[1] : v[0];
        } else if (name == "rotate" && v.size() == 1) {
            // Degrees to radians, turning about the origin: rotate(90) takes (1,0) to (0,1). The
            // form with a centre has three numbers and is refused below.
            const double r = v[0] * 3.14159265358979323846 / 180;
            t = {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
        } else {
            return false;
        }
        // The rightmost entry of the list applies first: "translate(10,0) scale(2)" takes x = 3 to
        // 2 * 3 + 10 = 16.
        m = m.Then(t);
        at = close + 1;
    }
}

// Path data with absolute and relative M, L, H, V, C and Z: the points in order and the command letters.
bool ParsePathData(const std::string& d, const Matrix& m, PagePath& path) {
    std::size_t at = 0;
    // The command stays in force until the next letter, so further coordinates repeat it. While it
    // is still 0, a number ends in the default case and the parse fails.
    char op = 0;
    double x = 0, y = 0, startX = 0, startY = 0;
    // Skips blanks and commas, then lets strtod find where the number ends, so "10-5" reads as 10
    // and then -5. False means that no number starts here.
    auto number = [&](double& v) {
        while (at < d.size() && (std::isspace(static_cast<unsigned char>(d[at])) || d[at] == ',')) ++at;
        const char* first = d.c_str() + at;
        char* end = nullptr;
        v = std::strtod(first, &end);
        if (end == first) return false;
        at += static_cast<std::size_t>(end - first);
        return true;
    };
    while (true) {
        while (at < d.size() && (std::isspace(static_cast<unsigned char>(d[at])) || d[at] == ',')) ++at;
        if (at >= d.size()) return true;
        if (std::isalpha(static_cast<unsigned char>(d[at]))) {
            op = d[at++];
            // Letters are kept as written and repeats add none: "M0,0 10,0" records "M" with two
            // points, "M0,0 L10,0" records "ML" with the same two. Comparisons of commands see
            // that difference.
            path.commands += op;
            if (op == 'Z' || op == 'z') {
                // Closing adds no point but returns to the start of the subpath, from which a
                // following relative command is measured.
                x = startX;
                y = startY;
            }
            continue;
        }
        const bool relative = std::islower(static_cast<unsigned char>(op)) != 0;
        // The offset is fixed before x and y change, so all three pairs of a relative curve count
        // from the point where the curve begins.
        const double ox = relative ? x : 0, oy = relative ? y : 0;
        switch (std::toupper(static_cast<unsigned char>(op))) {
            case 'M':
            case 'L': {
                double px = 0, py = 0;
                if (!number(px) || !number(py)) return false;
                x = ox + px;
                y = oy + py;
                if (std::toupper(static_cast<unsigned char>(op)) == 'M') {
                    startX = x;
                    startY = y;
                    op = relative ? 'l' : 'L';  // further pairs are lines
                }
                path.points.push_back(m.Apply(x, y));
                break;
            }
            case 'H': {
                double px = 0;
                if (!number(px)) return false;
                x = ox + px;
                // The unchanged y goes through the matrix as well, because a rotation would make
                // it affect both page coordinates.
                path.points.push_back(m.Apply(x, y));
                break;
            }
            case 'V': {
                double py = 0;
                if (!number(py)) return false;
                y = oy + py;
                path.points.push_back(m.Apply(x, y));
                break;
            }
            case 'C': {
                std::array<double, 6> v{};
                for (double& n : v)
                    if (!number(n)) return false;
                // Control points are stored like end points, three points per curve, so
                // comparisons check the curve's form and not only its ends.
                path.points.push_back(m.Apply(ox + v[0], oy + v[1]));
                path.points.push_back(m.Apply(ox + v[2], oy + v[3]));
                x = ox + v[4];
                y = oy + v[5];
                path.points.push_back(m.Apply(x, y));
                break;
            }
            default:
                // Reached by other commands with numbers, such as arcs, and by numbers that follow
                // a Z.
                return false;
        }
    }
}

// The letters in the text select the factor: "72pt" and "96" both give 25.4. Text without a number
// gives 0, which ReadPageSvg refuses as a page size.
double LengthInMm(const std::string& text) {
    const std::vector<double> v = Numbers(text);
    if (v.empty()) return 0;
    std::string unit;
    for (char ch : text)
        if (std::isalpha(static_cast<unsigned char>(ch))) unit += ch;
    if (unit == "mm") return v[0];
    if (unit == "cm") return v[0] * 10;
    if (unit == "in") return v[0] * 25.4;
    if (unit == "pt") return v[0] * 25.4 / 72;
    if (unit == "pc") return v[0] * 25.4 / 6;
    return v[0] * 25.4 / 96;  // px and unitless user units
}

// Attribute values are the raw text between the quotes, with entities left encoded. Get returns ""
// for an absent attribute, the same as for an empty one.
struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool closing = false, selfClosing = false;
    std::string Get(const std::string& key) const {
        for (const auto& [k, v] : attributes)
            if (k == key) return v;
        return "";
    }
};

// The next element tag from `at` (comments, declarations and processing instructions skipped); false at
// the end of the text.
bool NextTag(const std::string& text, std::size_t& at, Tag& tag) {
    // On success `at` moves past the tag's '>'. A tag that is cut short, or an attribute without a
    // quoted value, also gives false and leaves `at` on its '<'.
    while (true) {
        at = text.find('<', at);
        if (at == std::string::npos) return false;
        if (text.compare(at, 4, "<!--") == 0) {
            at = text.find("-->", at);
            if (at == std::string::npos) return false;
            // The search can resume at the "-->" itself, since it contains no '<'. Markup inside
            // the comment has been passed over by then.
            continue;
        }
        if (text.compare(at, 2, "<?") == 0 || text.compare(at, 2, "<!") == 0) {
            at = text.find('>', at);
            if (at == std::string::npos) return false;
            continue;
        }
        break;
    }
    tag = Tag{};
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') {
        tag.closing = true;
        ++i;
    }
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '>' && text[i] != '/')
        tag.name += text[i++];
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size()) return false;
        if (text[i] == '>') break;
        if (text[i] == '/') {
            tag.selfClosing = true;
            ++i;
            continue;
        }
        std::string key;
        while (i < text.size() && text[i] != '=' && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '>')
            key += text[i++];
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size() || text[i] != '=') return false;
        ++i;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return false;
        const char quote = text[i++];
        // Looking for the matching quote lets a value contain '>', '/' or the other kind of quote
        // without ending the tag.
        const std::size_t end = text.find(quote, i);
        if (end == std::string::npos) return false;
        tag.attributes.emplace_back(key, text.substr(i, end - i));
        i = end + 1;
    }
    at = i + 1;
    return true;
}

}  // namespace

// Takes the first match in PATH order, with an empty entry standing for the current directory. The
// result is "" when there is none or PATH is unset, and the fixture then skips the test.
std::string FindInkscape() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/inkscape";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

// If no directory could be made, the environment stays as it was. Otherwise the variables keep
// their new values after the destructor has removed the tree, until something sets them again.
Sandbox::Sandbox() : path_(vktest::MakeScratchDirectory(std::string(VK_BINARY_DIR) + "/inkscape-test-XXXXXX")) {
    if (path_.empty()) return;
    const std::string home = path_ + "/home";
    // Parents come before their children, because mkdir creates one level at a time.
    for (const std::string& dir : {home, home + "/.config", home + "/.cache", home + "/.local", home + "/.local/share",
                                   path_ + "/runtime", Profile()})
        mkdir(dir.c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (path_ + "/runtime").c_str(), 1);
    setenv("INKSCAPE_PROFILE_DIR", Profile().c_str(), 1);
    // Without these a child finds no X or Wayland display to open a window on.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

Sandbox::~Sandbox() { vktest::RemoveTree(path_); }

std::string Sandbox::Write(const std::string& name, const std::string& contents) const {
    return vktest::WriteFile(File(name), contents);
}

// Carries over the contents alone, not the mode or times of the source file.
std::string Sandbox::Copy(const std::string& from, const std::string& name) const { return Write(name, ReadFile(from)); }

// Replaces the whole file, so values from an earlier call are gone and an empty list leaves none
// set. Keys and values go in unescaped and must therefore be valid in an XML attribute.
void Sandbox::WritePreferences(const std::vector<std::pair<std::string, std::string>>& extensionValues) const {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
        "<inkscape version=\"1\" xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\" "
        "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\">\n"
        "  <group id=\"extensions\"";
    for (const auto& [key, value] : extensionValues) xml += " " + key + "=\"" + value + "\"";
    xml += " />\n</inkscape>\n";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // program is started.
    std::ofstream(Profile() + "/preferences.xml", std::ios::binary) << xml;
}

// Output goes to files rather than pipes, so a child that writes a lot cannot block while this
// function merely polls. The file names are fixed, so runs that share a working directory must not
// overlap.
RunResult RunProgram(const std::vector<std::string>& argv, const std::string& workingDir, int timeoutSeconds) {
    RunResult result;
    const std::string outPath = workingDir + "/.stdout", errPath = workingDir + "/.stderr";
    // The spawn call wants writable strings. The pointers in `raw` lead into this copy, which must
    // not change once they are taken.
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Actions run in the order added, so the opens below follow the change of directory. An
    // absolute workingDir makes outPath and errPath name the same files in child and parent.
    posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    // A program that reads its input meets end of file at once instead of waiting on a terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // A name without a slash is looked up in PATH. Passing environ is what makes the sandbox's and
    // the tests' variables reach the child.
    const int spawned = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return result;
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, which would otherwise remain as a zombie.
            waitpid(pid, &status, 0);
            ADD_FAILURE() << argv[0] << " did not finish within " << timeoutSeconds << " s";
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // An exit code is passed on as it is; a timeout or death by a signal gives -1.
    result.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

PageSvg ReadPageSvg(const std::string& text) {
    PageSvg svg;
    // Returns a copy holding whatever was read so far, so callers have to check ok before they use
    // the paths.
    auto refuse = [&svg](std::string why) {
        svg.ok = false;
        svg.why = std::move(why);
        return svg;
    };
    std::vector<Matrix> stack;  // the transform in force inside each open element
    std::size_t at = 0;
    Tag tag;
    bool sawRoot = false;
    while (NextTag(text, at, tag)) {
        if (tag.closing) {
            if (!stack.empty()) stack.pop_back();
            continue;
        }
        Matrix m = stack.empty() ? Matrix{} : stack.back();
        if (!sawRoot) {
            if (tag.name != "svg") return refuse("the root element is <" + tag.name + ">");
            sawRoot = true;
            svg.widthMm = LengthInMm(tag.Get("width"));
            svg.heightMm = LengthInMm(tag.Get("height"));
            const std::vector<double> box = Numbers(tag.Get("viewBox"));
            // The sizes of the viewBox are divisors just below, so zero or negative ones must stop
            // here.
            if (box.size() != 4 || box[2] <= 0 || box[3] <= 0 || svg.widthMm <= 0 || svg.heightMm <= 0)
                return refuse("the root has no width, height and viewBox");
            // User units to millimetres on the page.
            const double sx = svg.widthMm / box[2], sy = svg.heightMm / box[3];
            // The corner of the viewBox becomes 0,0: with width 210mm and viewBox "50 0 2100
            // 2970", sx is 0.1 and x = 100 lands at 10 - 5 = 5 mm.
            m = Matrix{sx, 0, 0, sy, -box[0] * sx, -box[1] * sy};
        }
        Matrix own;
        if (!ParseTransform(tag.Get("transform"), own)) return refuse("unknown transform: " + tag.Get("transform"));
        // The element's own transform applies first, then those of its ancestors, and the page
        // scale last.
        m = m.Then(own);
        // Labels follow the order of the opening tags, so a layer comes before the layers nested
        // in it.
        if (tag.name == "g" && tag.Get("inkscape:groupmode") == "layer") svg.layerLabels.push_back(tag.Get("inkscape:label"));
        if (tag.name == "path") {
            PagePath path;
            if (!ParsePathData(tag.Get("d"), m, path)) return refuse("path data does not parse: " + tag.Get("d").substr(0, 80));
            svg.paths.push_back(std::move(path));
        }
        // A self-closing element has no closing tag to pop its entry, and pushing one would shift
        // the transforms of everything after it.
        if (!tag.selfClosing) stack.push_back(m);
    }
    if (!sawRoot) return refuse("no <svg> element");
    svg.ok = true;
    return svg;
}

Box Bounds(const PageSvg& svg) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Starting from inverted infinities lets the first point set all four sides. A drawing without
    // points keeps them, with left above right. Control points count too, so the box can reach
    // beyond the curve itself.
    Box box{kInf, kInf, -kInf, -kInf};
    for (const PagePath& p : svg.paths)
        for (const Point& q : p.points) {
            box.left = std::min(box.left, q.x);
            box.top = std::min(box.top, q.y);
            box.right = std::max(box.right, q.x);
            box.bottom = std::max(box.bottom, q.y);
        }
    return box;
}

}  // namespace inkscapetest
