/*
 * Lists the filters that a plug-in file offers and runs one of them, or its About call, on behalf
 * of the host. Windows files are parsed as data in the caller's process, while native ones are
 * loaded and called in a forked child made by isolated, which sends back a status and text through
 * a pipe and pixels through shared memory. Inside the child, bind finds the entry point, and
 * runFilterHere steps the plug-in through its selectors while advanceState serves its requests for
 * rectangles. The callbacks take no context argument, so they find the current run through a
 * thread-local pointer that must be set before the first call.
 */
#include "imaging/plugin/PluginHost.h"

#include "base/ByteReader.h"
#include "base/SafeFile.h"
#include "imaging/plugin/PluginApi.h"
#include "resources/pe/ModuleResources.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>

namespace zel::plugin {

namespace {

// The array of five takes exactly four characters and the terminator. The casts to uint8_t stop a
// negative char from spreading its sign over the higher bytes; "name" becomes 0x6E616D65. Being
// constexpr, the result can label a case.
constexpr uint32_t fourCharacters(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16
        | uint32_t(uint8_t(code[2])) << 8 | uint32_t(uint8_t(code[3]));
}

// A Pascal string (a length byte, then the characters) within a property of `length` bytes.
std::string pascalText(Bytes data)
{
    if (data.empty())
        return {};
    // The length byte is limited to what is there: a count of 10 in front of two characters yields
    // two.
    const size_t count = std::min(size_t(uint8_t(data[0])), data.size() - 1);
    return std::string(reinterpret_cast<const char*>(data.data()) + 1, count);
}

// Owns one dlopen handle. Pointers got through symbol, and views such as the one piplOf returns,
// are valid only while this object lives.
class Library
{
public:
    static Result<std::unique_ptr<Library>> open(const std::filesystem::path& path)
    {
        // An unreadable file must be reported here, because isWindowsPlugin answers false for it
        // and the error would then come from the loader instead.
        auto head = readFileHead(path, 64);
        if (!head)
            return fail(head.error());
        if (isWindowsPlugin(path))
            return fail(ErrorKind::CannotRun, windowsPluginNotice(path), path.filename().string());
        // RTLD_NOW resolves the functions at load, so a missing one fails here and not in the
        // middle of a run. RTLD_LOCAL keeps the plug-in's symbols from serving libraries loaded
        // later. Initialisers in the plug-in run during this call.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            return fail(
                "the plug-in cannot be loaded: " + std::string(why ? why : "unknown reason"));
        }
        return std::unique_ptr<Library>(new Library(handle));
    }
    ~Library() { ::dlclose(handle_); }
    // A copy would close the same handle a second time.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    void* symbol(const std::string& name) const { return ::dlsym(handle_, name.c_str()); }

private:
    explicit Library(void* handle)
        : handle_(handle)
    {
    }
    void* handle_;
};

// The property block that a native plug-in exports.
Result<Bytes> piplOf(const Library& library)
{
    // Both symbols are data, so the lookup gives their addresses: the block is used in place and
    // the size is read through its pointer.
    const auto* block = static_cast<const std::byte*>(library.symbol("zel_pipl"));
    const auto* size = static_cast<const uint32_t*>(library.symbol("zel_pipl_size"));
    if (!block || !size)
        return fail("the file holds no filter description");
    return Bytes(block, *size);
}

// One run of a filter: the pictures, the record and the buffers handed to the plug-in.
struct Run
{
    // A view of the caller's pixels, which input requests read; what the plug-in produces goes to
    // `work`, so input does not change during a run.
    std::span<const uint8_t> source;
    std::vector<uint8_t> work;
    int width = 0;
    int height = 0;
    // The record points at `buffers` in this same object, so a Run must stay where it is once
    // fillRecord has been called.
    ZelFilterRecord record{};
    ZelBufferSuite buffers{};
    std::vector<uint8_t> input;
    std::vector<uint8_t> output;
    ZelRect outputRect{};
    int outputLow = 0;
    // A high plane below the low one means that no output waits to be copied back.
    int outputHigh = -1;
    std::set<void*> allocations;
};

// Set by runFilterHere for the length of a run. On a thread without a run it is null: advanceState
// then returns -1, and the buffer functions work without tracking.
thread_local Run* running = nullptr;

// Zero and inverted rectangles both count as empty. This is how a plug-in signals that it wants
// nothing more.
bool isEmpty(const ZelRect& r)
{
    return !(r.left < r.right && r.top < r.bottom);
}

// The rectangle held inside the picture, and the planes inside 0..2.
ZelRect clampedRect(ZelRect r, int width, int height)
{
    // The left edge goes first, because the right one is then held at or beyond it. At width 100,
    // -5..120 becomes 0..100, and 150..180 becomes 100..100, which is empty.
    r.left = std::clamp(r.left, 0, width);
    r.right = std::clamp(r.right, r.left, width);
    r.top = std::clamp(r.top, 0, height);
    r.bottom = std::clamp(r.bottom, r.top, height);
    return r;
}

// Copies the planes low..high of the rectangle into a buffer of its own, nearest-neighbour
// sampled when `scale` is above 1.1.
std::vector<uint8_t> planeBuffer(std::span<const uint8_t> picture, int width, int height,
    const ZelRect& rect, int low, int high, double scale, int32_t& rowBytes)
{
    const int planes = high - low + 1;
    const int columns = rect.right - rect.left;
    const int rows = rect.bottom - rect.top;
    // Rows are packed without padding; the caller passes this figure to the plug-in, and copyBack
    // works it out again in the same way.
    rowBytes = columns * planes;
    std::vector<uint8_t> buffer(size_t(rows) * size_t(rowBytes));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            int y = rect.top + i, x = rect.left + j;
            // The rectangle is then in reduced coordinates. At scale 2.0 column 10 reads picture
            // column 20; in a picture 30 wide, column 16 would read 32 and is held at 29.
            if (scale > 1.1) {
                y = std::min(height - 1, int(std::lround(y * scale)));
                x = std::min(width - 1, int(std::lround(x * scale)));
            }
            const uint8_t* pixel = picture.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
            std::memcpy(buffer.data() + size_t(i) * size_t(rowBytes) + size_t(j) * size_t(planes),
                pixel + low, size_t(planes));
        }
    return buffer;
}

// Writes the plug-in's last output rectangle into the work picture. Only the planes that were
// requested change, so a plug-in may deliver red, green and blue in separate rounds.
void copyBack(Run& run)
{
    if (run.outputHigh < run.outputLow)
        return;
    const int planes = run.outputHigh - run.outputLow + 1;
    const int columns = run.outputRect.right - run.outputRect.left;
    const int rowBytes = columns * planes;
    for (int i = 0; i < run.outputRect.bottom - run.outputRect.top; ++i)
        for (int j = 0; j < columns; ++j) {
            uint8_t* pixel = run.work.data()
                + (size_t(run.outputRect.top + i) * size_t(run.width)
                      + size_t(run.outputRect.left + j))
                    * 3;
            std::memcpy(pixel + run.outputLow,
                run.output.data() + size_t(i) * size_t(rowBytes) + size_t(j) * size_t(planes),
                size_t(planes));
        }
    // Marks the output as delivered, so that another call without a new request writes nothing.
    run.outputHigh = run.outputLow - 1;
}

// The high plane is held at or above the clamped low one, so at least one plane remains: low 1
// with high 0 becomes 1..1.
void planeRange(int16_t& low, int16_t& high)
{
    low = int16_t(std::clamp<int>(low, 0, 2));
    high = int16_t(std::clamp<int>(high, low, 2));
}

// Answers the rectangles now in the record: fills the input from the source, stores the previous
// output, then prepares the next output buffer. The host loop calls it between rounds, and the
// plug-in can call it itself through the record. It changes the rectangles and plane numbers in
// the record to what was granted.
int16_t advanceState()
{
    Run* run = running;
    if (!run)
        return -1;
    ZelFilterRecord& r = run->record;
    r.inData = nullptr;
    run->input.clear();
    // Requests are held inside the picture, and the record says what was really given.
    const ZelRect in = clampedRect(r.inRect, run->width, run->height);
    r.inRect = in;
    if (!isEmpty(in)) {
        planeRange(r.inLoPlane, r.inHiPlane);
        // The rate is 16.16 fixed point, so 0x20000 gives 2.0.
        const double scale = r.inputRate / 65536.0;
        run->input = planeBuffer(run->source, run->width, run->height, in, r.inLoPlane, r.inHiPlane,
            scale, r.inRowBytes);
        r.inData = run->input.data();
    }
    // This must come before the output buffer is replaced, or the pixels just written by the
    // plug-in would be lost. It also lets a new request that overlaps the old one see those
    // pixels.
    copyBack(*run);
    r.outData = nullptr;
    const ZelRect out = clampedRect(r.outRect, run->width, run->height);
    r.outRect = out;
    if (!isEmpty(out)) {
        planeRange(r.outLoPlane, r.outHiPlane);
        run->output = planeBuffer(run->work, run->width, run->height, out, r.outLoPlane,
            r.outHiPlane, 1.0, r.outRowBytes);
        r.outData = run->output.data();
        // Remembered apart from the record, because the plug-in will overwrite the record's
        // rectangle with its next request before copyBack runs.
        run->outputRect = out;
        run->outputLow = r.outLoPlane;
        run->outputHigh = r.outHiPlane;
    }
    return 0;
}

int16_t allocateBuffer(int32_t size, void** buffer)
{
    *buffer = size > 0 ? std::malloc(size_t(size)) : nullptr;
    // Zero and negative sizes end here too, as they leave the pointer null.
    if (!*buffer)
        return zelNoMemory;
    if (running)
        running->allocations.insert(*buffer);
    return 0;
}

// Buffers are plain heap blocks that do not move, so the handle is itself the address and
// unlocking has nothing to undo.
void* lockBuffer(void* buffer, uint8_t)
{
    return buffer;
}

void unlockBuffer(void*) { }

void releaseBuffer(void* buffer)
{
    // Forgotten before it is freed; otherwise the clean-up at the end of the run would free it
    // again.
    if (running)
        running->allocations.erase(buffer);
    std::free(buffer);
}

// A fixed figure, equal to maxSpace in the record; it is not measured and does not shrink as
// buffers are allocated.
int32_t bufferSpace()
{
    return 100000000;
}

uint8_t neverAbort()
{
    return 0;
}

void noProgress(int32_t, int32_t) { }

void fillRecord(Run& run)
{
    // Interface version 2, followed by the count of the five functions. Their order must match the
    // members of ZelBufferSuite.
    run.buffers = {2, 5, allocateBuffer, lockBuffer, unlockBuffer, releaseBuffer, bufferSpace};
    ZelFilterRecord& r = run.record;
    r.abortProc = neverAbort;
    r.progressProc = noProgress;
    r.imageRows = run.height;
    r.imageColumns = run.width;
    r.planes = 3;
    // The order is top, left, bottom, right, hence height before width.
    r.filterRect = {0, 0, run.height, run.width};
    // The foreground is white; the background stays black because the record starts out zeroed.
    r.foreground[0] = r.foreground[1] = r.foreground[2] = 0xFFFF;
    r.maxSpace = 100000000;
    r.imageMode = 3;
    r.inputRate = 0x10000;
    r.hostSignature = fourCharacters("Zelm");
    r.bufferProcs = &run.buffers;
    r.advanceState = advanceState;
}

// The interface version that a refused description of the file asks for, or nothing.
std::string neededVersion(const std::filesystem::path& plugin);
// The filters of a native plug-in, loaded in this process.
Result<std::vector<FilterEntry>> nativeFilters(const std::filesystem::path& plugin);

// The entry point lies in the library's code, so the two travel together and the library stays
// loaded for as long as the caller holds this.
struct Bound
{
    std::unique_ptr<Library> library;
    ZelPluginEntry entry = nullptr;
};

// Finds filter `index` and its entry point. The index counts the usable filters in the order of
// nativeFilters, so a refused description takes up no number, and the listing from
// enumerateFilters has the same positions.
Result<Bound> bind(const std::filesystem::path& plugin, int index)
{
    if (isWindowsPlugin(plugin))
        return fail(ErrorKind::CannotRun, windowsPluginNotice(plugin), plugin.filename().string());
    auto filters = nativeFilters(plugin);
    if (!filters)
        return fail(filters.error());
    if (index < 0 || index >= int(filters->size())) {
        // A file whose filters were all refused for the interface they need says which one.
        if (auto needed = filters->empty() ? neededVersion(plugin) : std::string(); !needed.empty())
            return fail(ErrorKind::PluginVersion,
                "the plug-in's filter requires interface version " + needed
                    + "; this host supports 4.0 and earlier",
                needed);
        // Users count from 1, so index 0 is reported as filter 1.
        return fail(ErrorKind::PluginNoFilter,
            "the plug-in has no filter " + std::to_string(index + 1), std::to_string(index + 1));
    }
    // The copy opened by nativeFilters is closed by now, so the file is opened again and this time
    // kept.
    auto library = Library::open(plugin);
    if (!library)
        return fail(library.error());
    auto* entry = reinterpret_cast<ZelPluginEntry>(
        (*library)->symbol((*filters)[size_t(index)].entryPoint));
    if (!entry)
        return fail("the plug-in's entry point is missing");
    return Bound{std::move(*library), entry};
}

} // namespace

// Replacing '/' matters beyond display: titles join category and name with one '/', and menuNames
// splits at the first. " Blur/Soft " becomes "Blur:Soft"; a text of blanks becomes empty and
// counts as missing.
std::string trimName(std::string name)
{
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    std::replace(name.begin(), name.end(), '/', ':');
    return name;
}

// Reads one description, without its leading length. A missing entry point, category or name is
// also added to `notes`, which a caller can show when no filter is left; the other refusals appear
// in the returned error alone.
Result<FilterEntry> readPipl(Bytes block, std::vector<std::string>& notes)
{
    ByteReader in(block);
    in.u16le();
    const uint32_t version = in.u32le();
    const uint32_t count = in.u32le();
    if (!in.ok())
        return fail("the filter description is cut short");
    if (version != 0)
        return fail("wrong version of the filter description");
    std::string category, name;
    FilterEntry entry;
    bool haveMode = false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t vendor = in.u32le();
        const uint32_t key = in.u32le();
        in.u32le(); // identifier
        const uint32_t length = in.u32le();
        // Checked before the data is taken, so a length larger than the rest of the block ends the
        // reading.
        if (!in.ok() || length > in.remaining())
            return fail("a property runs past the end of the filter description");
        const Bytes data = in.bytes(length);
        ByteReader value(data);
        // Compiled descriptions pad each property to four bytes; ours may not.
        if (length % 4 != 0 && i + 1 < count) {
            // Both readers only peek, and `in` moves on if the padded place is the one that shows
            // the same vendor again. With 5 bytes of data the places tried are 0 and 3 bytes
            // ahead. The last property has no successor to compare and is left as it is.
            const size_t padding = 4 - length % 4;
            ByteReader next(in.rest());
            ByteReader padded(in.rest().subspan(std::min(padding, in.remaining())));
            if (next.u32le() != vendor && padded.u32le() == vendor)
                in.skip(padding);
        }
        switch (key) {
        case fourCharacters("catg"):
            category = trimName(pascalText(data));
            break;
        case fourCharacters("name"):
            name = trimName(pascalText(data));
            break;
        case fourCharacters("kind"):
            if (value.u32le() != fourCharacters("8BFM"))
                return fail("not a filter plug-in");
            break;
        case fourCharacters("mode"): {
            const uint16_t flags = value.u16be();
            // Greyscale counts 1 and RGB counts 2, so 0x5000 gives 3 and 0x1000 gives 2.
            entry.modes = (flags & 0x4000 ? 1 : 0) + (flags & 0x1000 ? 2 : 0);
            haveMode = true;
            if (entry.modes == 0)
                return fail("the filter takes no image mode of ours");
            break;
        }
        case fourCharacters("vers"): {
            const uint32_t v = value.u32le();
            const uint32_t major = v >> 16, minor = v & 0xFFFF;
            // 3.9 and 4.0 pass; 4.1 and 5.0 do not. neededVersion recognises this refusal by its
            // wording, so the two texts must change together.
            if (major > 4 || (major == 4 && minor != 0))
                return fail("the plug-in requires interface version " + std::to_string(major) + "."
                    + std::to_string(minor));
            break;
        }
        case fourCharacters("8664"):
            // An '8664' name is taken only when none is set, while 'wx86' overwrites, so 'wx86'
            // wins in whichever order they come.
            if (!entry.entryPoint.empty())
                break;
            [[fallthrough]];
        case fourCharacters("wx86"):
            // The name ends at the first zero byte, at the end of the data or after 255 bytes, so
            // a missing terminator does not lead the read past the property.
            entry.entryPoint = std::string(reinterpret_cast<const char*>(data.data()),
                strnlen(reinterpret_cast<const char*>(data.data()),
                    std::min<size_t>(data.size(), 255)));
            break;
        default:
            break;
        }
    }
    if (!haveMode)
        entry.modes = 2;
    if (entry.entryPoint.empty())
        notes.push_back("no entry point");
    else if (category.empty())
        notes.push_back("no category");
    else if (name.empty())
        notes.push_back("no name");
    else {
        entry.title = category + "/" + name;
        return entry;
    }
    return fail(notes.back());
}

// Tests for the "MZ" mark that begins Windows executables. An unreadable file, or one shorter than
// two bytes, gives false.
bool isWindowsPlugin(const std::filesystem::path& plugin)
{
    auto head = readFileHead(plugin, 2);
    return head && head->size() == 2 && char((*head)[0]) == 'M' && char((*head)[1]) == 'Z';
}

std::string windowsPluginNotice(const std::filesystem::path& plugin)
{
    return "“" + plugin.filename().string()
        + "” is a Windows plug-in; its code cannot run on this system";
}

namespace {

// A Windows plug-in's descriptions are its "PiPL" resources, read as data: its filters can be
// listed, though not run.
Result<std::vector<FilterEntry>> windowsFilters(const std::filesystem::path& plugin)
{
    auto refused = [&](const std::string& why) {
        return fail(ErrorKind::CannotRun, windowsPluginNotice(plugin) + ", and " + why,
            plugin.filename().string() + ": " + why);
    };
    auto file = readFile(plugin);
    if (!file)
        return refused(file.message());
    auto module = resources::readModuleResources(asBytes(*file));
    if (!module)
        return refused(module.message());
    std::vector<FilterEntry> filters;
    std::vector<std::string> notes;
    // A refused description is passed over, so one bad resource does not hide the other filters.
    for (const resources::Resource& resource : module->ofType(resources::ResourceId("PiPL")))
        if (auto entry = readPipl(resources::resourceBytes(asBytes(*file), resource), notes))
            filters.push_back(std::move(*entry));
    if (filters.empty())
        return refused(notes.empty() ? "it holds no filter description" : notes.back());
    return filters;
}

} // namespace

namespace {

Result<std::vector<FilterEntry>> nativeFilters(const std::filesystem::path& plugin)
{
    // The library is closed on return; the entries hold their own strings and do not depend on it.
    auto library = Library::open(plugin);
    if (!library)
        return fail(library.error());
    auto block = piplOf(**library);
    if (!block)
        return fail(block.error());
    // The exported block holds one description after another, each led by its length.
    std::vector<FilterEntry> filters;
    std::vector<std::string> notes;
    ByteReader in(*block);
    while (in.remaining() >= 4) {
        const uint32_t length = in.u32le();
        if (length > in.remaining())
            break;
        auto entry = readPipl(in.bytes(length), notes);
        // A filter whose entry point is not exported is dropped here, so later ones move up one
        // index.
        if (entry && (*library)->symbol(entry->entryPoint))
            filters.push_back(std::move(*entry));
    }
    return filters;
}

// A listing as bytes through a pipe: each text led by its length and a colon.
void appendText(std::string& bytes, const std::string& text)
{
    bytes += std::to_string(text.size()) + ":" + text;
}

bool takeText(const std::string& bytes, size_t& at, std::string& text)
{
    // Up to nine digits may stand before the colon, which bounds the number at 999999999. On
    // failure neither `at` nor `text` is changed.
    const size_t colon = bytes.find(':', at);
    if (colon == std::string::npos || colon == at || colon - at > 9)
        return false;
    const size_t length = std::strtoul(bytes.substr(at, colon - at).c_str(), nullptr, 10);
    if (length > bytes.size() - colon - 1)
        return false;
    text = bytes.substr(colon + 1, length);
    at = colon + 1 + length;
    return true;
}

// Each filter gives three texts in the order that listingOf reads them. Title "Blur/Soft", modes 2
// and entry point "main" become "9:Blur/Soft1:24:main"; the lengths allow any character inside a
// text.
std::string listingBytes(const std::vector<FilterEntry>& filters)
{
    std::string bytes;
    for (const FilterEntry& filter : filters) {
        appendText(bytes, filter.title);
        appendText(bytes, std::to_string(filter.modes));
        appendText(bytes, filter.entryPoint);
    }
    return bytes;
}

Result<std::vector<FilterEntry>> listingOf(const std::string& bytes)
{
    std::vector<FilterEntry> filters;
    size_t at = 0;
    while (at < bytes.size()) {
        FilterEntry filter;
        std::string modes;
        if (!takeText(bytes, at, filter.title) || !takeText(bytes, at, modes)
            || !takeText(bytes, at, filter.entryPoint))
            return fail(ErrorKind::PluginFailed, "the plug-in's listing came back garbled",
                "garbled listing");
        filter.modes = std::atoi(modes.c_str());
        filters.push_back(std::move(filter));
    }
    return filters;
}

Status isolated(size_t shared, std::span<uint8_t> result,
    const std::function<Status(std::span<uint8_t>, std::string&)>& work,
    std::string* reply = nullptr);

} // namespace

Result<std::vector<FilterEntry>> enumerateFilters(const std::filesystem::path& plugin)
{
    if (isWindowsPlugin(plugin))
        return windowsFilters(plugin);
    // Loading a native plug-in runs its own code, so the listing is made in a child process: a
    // plug-in that faults while it is loaded or read is refused, and the caller goes on.
    std::string listing;
    // The child's memory is lost when it ends, so the entries are turned into text there and read
    // back here.
    const Status listed = isolated(
        0, {},
        [&](std::span<uint8_t>, std::string& reply) -> Status {
            auto filters = nativeFilters(plugin);
            if (!filters)
                return fail(filters.error());
            reply = listingBytes(*filters);
            return ok();
        },
        &listing);
    if (!listed)
        return fail(listed.error());
    return listingOf(listing);
}

// Gives the names without their categories, each followed by a bar: "Blur/Soft" and "Blur/Fast"
// give "Soft|Fast|". A plug-in without usable filters gives an empty string.
Result<std::string> menuNames(const std::filesystem::path& plugin)
{
    auto filters = enumerateFilters(plugin);
    if (!filters)
        return fail(filters.error());
    std::string names;
    for (const FilterEntry& filter : *filters)
        names += filter.title.substr(filter.title.find('/') + 1) + "|";
    return names;
}

namespace {

// Runs the filter in this process.
Status runFilterHere(const std::filesystem::path& plugin, int index,
    std::span<const uint8_t> source, std::span<uint8_t> target, int width, int height)
{
    const size_t size = size_t(width) * size_t(height) * 3;
    auto bound = bind(plugin, index);
    if (!bound)
        return fail(bound.error());
    Run run;
    run.source = source.first(size);
    // Pixels that the plug-in does not deliver stay 0, which is black; the source is not copied in
    // beforehand.
    run.work.assign(size, 0);
    run.width = width;
    run.height = height;
    fillRecord(run);
    // Must precede the first entry call, since the plug-in may allocate buffers or call
    // advanceState from there.
    running = &run;
    // Each run starts with its own private data word.
    intptr_t data = 0;
    int16_t result = 0;
    // Every return after this point goes through here, to free the buffers that the plug-in left
    // behind and to clear the pointer to a Run that is about to vanish.
    auto finish = [&](Status status) {
        for (void* left : run.allocations)
            std::free(left);
        running = nullptr;
        return status;
    };
    // A refusal by parameters, prepare or start ends the run at once, without the finish selector.
    bound->entry(zelSelectorParameters, &run.record, &data, &result);
    if (result != 0)
        return finish(
            fail(result == zelNeedsOtherHost ? std::string("This module needs a specific host.")
                                             : std::to_string(result)));
    bound->entry(zelSelectorPrepare, &run.record, &data, &result);
    if (result != 0)
        return finish(fail("the plug-in could not prepare (" + std::to_string(result) + ")"));
    bound->entry(zelSelectorStart, &run.record, &data, &result);
    if (result != 0)
        return finish(fail("the plug-in stopped or was cancelled"));
    bool worked = true;
    for (long rounds = 0;; ++rounds) {
        // Read before advanceState, which clamps the rectangles: a request wholly outside the
        // picture becomes empty, yet still earns its continue call, with null data.
        const bool wants = !isEmpty(run.record.inRect) || !isEmpty(run.record.outRect);
        // Also called in the last round, when nothing is wanted, because the output of the final
        // continue call still has to be copied into the work picture.
        advanceState();
        if (!wants)
            break;
        // A plug-in that keeps asking without end is stopped.
        if (rounds > 10'000'000) {
            worked = false;
            break;
        }
        bound->entry(zelSelectorContinue, &run.record, &data, &result);
        if (result != 0) {
            worked = false;
            break;
        }
    }
    // Sent after a failed continue as well, so that the plug-in can clean up; the result of this
    // call is not looked at.
    bound->entry(zelSelectorFinish, &run.record, &data, &result);
    if (!worked)
        return finish(fail("the plug-in stopped before the end"));
    std::copy(run.work.begin(), run.work.end(), target.begin());
    return finish(ok());
}

Status showAboutHere(const std::filesystem::path& plugin)
{
    auto bound = bind(plugin, 0);
    if (!bound)
        return fail(bound.error());
    // About gets a zeroed record: no picture, no callbacks, and no current run. The plug-in's
    // result is ignored.
    ZelFilterRecord about{};
    intptr_t data = 0;
    int16_t result = 0;
    bound->entry(zelSelectorAbout, &about, &data, &result);
    return ok();
}

// The status as bytes through a pipe: the kind, the message, a zero byte, the detail.
// A success carries the work's reply after "ok".
std::string statusBytes(const Status& status, const std::string& reply)
{
    if (status)
        return "ok" + reply;
    const Error& e = status.error();
    // A failure starts with the number of its kind, so it cannot be mistaken for "ok". Kind 3 with
    // message "bad" and detail "x" gives "3", a newline, "bad", a zero byte and "x".
    return std::to_string(int(e.kind)) + "\n" + e.message + '\0' + e.detail;
}

Status statusOf(const std::string& bytes, std::string* reply)
{
    if (bytes.starts_with("ok")) {
        if (reply)
            *reply = bytes.substr(2);
        return ok();
    }
    const size_t line = bytes.find('\n');
    // The zero byte is sought after the first newline, so the message may hold further newlines
    // and the detail may hold anything.
    const size_t zero = bytes.find('\0', line == std::string::npos ? 0 : line);
    if (line == std::string::npos || zero == std::string::npos)
        return fail(ErrorKind::PluginFailed, "the plug-in ended without a word",
            "the plug-in ended its process");
    return fail(Error{bytes.substr(line + 1, zero - line - 1),
        ErrorKind(std::atoi(bytes.substr(0, line).c_str())), bytes.substr(zero + 1)});
}

// Runs `work` in a child process of our own, so that a plug-in that faults, or ends its process,
// costs its own run and never the caller's pictures. `shared` bytes are handed to the work in
// memory that both processes see and copied into `result` after a successful run; the text that
// the work leaves in its reply is handed back in `reply`.
Status isolated(size_t shared, std::span<uint8_t> result,
    const std::function<Status(std::span<uint8_t>, std::string&)>& work, std::string* reply)
{
    // MAP_FAILED doubles as "nothing mapped", because mmap refuses a length of 0 and a listing or
    // About needs no shared bytes.
    void* memory = MAP_FAILED;
    if (shared > 0) {
        memory = ::mmap(nullptr, shared, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            return fail(
                std::string("no memory for the plug-in's picture: ") + std::strerror(errno));
    }
    auto unmap = [&] {
        if (memory != MAP_FAILED)
            ::munmap(memory, shared);
    };
    std::span<uint8_t> bytes = memory == MAP_FAILED
        ? std::span<uint8_t>()
        : std::span<uint8_t>(static_cast<uint8_t*>(memory), shared);
    int channel[2];
    // O_CLOEXEC keeps the pipe ends out of programs started by exec, which could otherwise hold
    // the write end open and delay the end of the reading.
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        unmap();
        return fail(std::string("the plug-in cannot be started: ") + std::strerror(errno));
    }
    // Text still waiting in stdio buffers would be copied by fork and could then be written twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        unmap();
        return fail(std::string("the plug-in cannot be started: ") + std::strerror(errno));
    }
    if (child == 0) {
        ::close(channel[0]);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Handlers that the caller installed are inherited by fork. With the defaults back, a
        // fault ends the child by its signal, which is what the parent tests for.
        for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            std::signal(signal, SIG_DFL);
        std::string answer;
        const Status done = work(bytes, answer);
        const std::string said = statusBytes(done, answer);
        size_t written = 0;
        // A write may take part of the bytes, so it goes on from where it stopped.
        while (written < said.size()) {
            const ssize_t n = ::write(channel[1], said.data() + written, said.size() - written);
            if (n <= 0 && errno != EINTR)
                break;
            if (n > 0)
                written += size_t(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string said;
    char buffer[4096];
    // The parent has closed its own write end; were it open, read would not report the end.
    // Reading comes before waitpid because a long reply fills the pipe, and the child would then
    // wait for a reader while the parent waited for the child.
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n > 0)
            said.append(buffer, size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(channel[0]);
    int how = 0;
    while (::waitpid(child, &how, 0) < 0 && errno == EINTR) { }
    Status status = ok();
    // A death by signal outranks whatever the child managed to say before it.
    if (WIFSIGNALED(how)) {
        const char* name = ::strsignal(WTERMSIG(how));
        status = fail(ErrorKind::PluginFailed,
            std::string("the plug-in faulted and was stopped (") + (name ? name : "a signal") + ")",
            std::string(name ? name : "signal ") + " (" + std::to_string(WTERMSIG(how)) + ")");
    } else if (said.empty()) {
        // Even a plain success sends "ok", so silence with a normal exit means that the process
        // ended before it could answer, for example because the plug-in called exit.
        const std::string code = "exit code " + std::to_string(WEXITSTATUS(how));
        status
            = fail(ErrorKind::PluginFailed, "the plug-in ended its process (" + code + ")", code);
    } else
        status = statusOf(said, reply);
    // After a failure the caller's pixels stay as they were. `result` must not be longer than
    // `shared`; runFilter passes the same size for both.
    if (status && !result.empty())
        std::copy(bytes.begin(), bytes.begin() + std::ptrdiff_t(result.size()), result.begin());
    unmap();
    return status;
}

// Gives the version named by the first description refused for that reason, such as "4.1", or an
// empty string. It loads the plug-in in this process; bind calls it, which runs inside the child.
std::string neededVersion(const std::filesystem::path& plugin)
{
    auto library = Library::open(plugin);
    if (!library)
        return {};
    auto block = piplOf(**library);
    if (!block)
        return {};
    ByteReader in(*block);
    while (in.remaining() >= 4) {
        const uint32_t length = in.u32le();
        if (length > in.remaining())
            break;
        std::vector<std::string> notes;
        if (auto entry = readPipl(in.bytes(length), notes); !entry) {
            const std::string& why = entry.error().message;
            const std::string lead = "the plug-in requires interface version ";
            if (why.starts_with(lead))
                return why.substr(lead.size());
        }
    }
    return {};
}

} // namespace

Status runFilter(const std::filesystem::path& plugin, int index, std::span<const uint8_t> source,
    std::span<uint8_t> target, int width, int height)
{
    // Negative sides count as 0, so they are refused together with empty pictures; 640 x 480 needs
    // 921600 bytes in both spans.
    const size_t size = size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 3;
    if (size == 0 || source.size() < size || target.size() < size)
        return fail("the picture has no pixels to filter");
    // The source needs no shared memory: fork gives the child its own view of it. Only the result
    // has to travel back.
    return isolated(size, target.first(size), [&](std::span<uint8_t> shared, std::string&) {
        return runFilterHere(plugin, index, source, shared, width, height);
    });
}

Status showAbout(const std::filesystem::path& plugin)
{
    return isolated(0, {}, [&](std::span<uint8_t>, std::string&) { return showAboutHere(plugin); });
}

} // namespace zel::plugin
