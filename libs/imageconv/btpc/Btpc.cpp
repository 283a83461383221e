#include "imageconv/btpc/Btpc.h"

#include "base/BitReader.h"
#include "imageconv/pnm/Pnm.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace zel::imageconv::btpc {

namespace {

// One symbol decoder: W-bit symbols as they stand, or canonical Huffman codes of at most 12 bits.
class HuffmanCoder
{
public:
    Status readTable(BitReader& in)
    {
        huffman_ = in.bit();
        maximumLength_ = huffman_ ? int(in.bits(4)) : 0;
        symbolBits_ = int(in.bits(4));
        if (!huffman_)
            return ok();
        if (maximumLength_ > 12)
            return fail("a BTPC code table has codes longer than 12 bits");
        if (maximumLength_ == 0) {
            single_ = int(in.bits(symbolBits_));
            return ok();
        }
        std::array<int, 13> counts{};
        int total = 0;
        for (int length = 1; length <= maximumLength_; ++length)
            total += counts[size_t(length)] = int(in.bits(8));
        if (total > 256)
            return fail("a BTPC code table has more than 256 symbols");
        const size_t entries = size_t(1) << maximumLength_;
        lengths_.assign(entries, uint8_t(maximumLength_));
        symbols_.assign(entries, 0);
        uint32_t code = 0;
        size_t filled = 0;
        for (int length = 1; length <= maximumLength_; ++length) {
            for (int n = 0; n < counts[size_t(length)]; ++n, ++code) {
                const uint8_t symbol = uint8_t(in.bits(symbolBits_));
                const size_t first = size_t(code) << (maximumLength_ - length);
                const size_t span = size_t(1) << (maximumLength_ - length);
                if (first + span > entries)
                    return fail("a BTPC code table has more codes than fit");
                std::fill_n(lengths_.begin() + ptrdiff_t(first), span, uint8_t(length));
                std::fill_n(symbols_.begin() + ptrdiff_t(first), span, symbol);
                filled = first + span;
            }
            code <<= 1;
        }
        (void)filled;
        return ok();
    }

    int decode(BitReader& in) const
    {
        if (!huffman_)
            return int(in.bits(symbolBits_));
        if (maximumLength_ == 0)
            return single_;
        const uint32_t prefix = in.peek(maximumLength_);
        in.skip(lengths_[prefix]);
        return symbols_[prefix];
    }

private:
    bool huffman_ = false;
    int maximumLength_ = 0;
    int symbolBits_ = 0;
    int single_ = 0;
    std::vector<uint8_t> lengths_;
    std::vector<uint8_t> symbols_;
};

// A symbol decoder whose 4-bit flag words let runs of one frequent symbol cost almost nothing.
class RunCoder
{
public:
    Status start(BitReader& in)
    {
        flagged_ = in.bit();
        if (flagged_) {
            frequent_ = int(in.bits(8));
            position_ = 0;
            pending_ = 0;
        }
        if (auto table = symbols_.readTable(in); !table)
            return table;
        return flagged_ ? words_.readTable(in) : ok();
    }

    int decode(BitReader& in)
    {
        if (!flagged_)
            return symbols_.decode(in);
        if (position_ == 0) {
            if (pending_ > 0) {
                word_ = 15;
                --pending_;
            } else {
                const int value = words_.decode(in);
                word_ = value == 16 ? 15 : value & 15;
                pending_ = value == 16 ? 1 : 0;
            }
        }
        const bool frequent = word_ >> (3 - position_) & 1;
        position_ = (position_ + 1) % 4;
        return frequent ? frequent_ : symbols_.decode(in);
    }

private:
    bool flagged_ = false;
    int frequent_ = 0;
    int word_ = 0;
    int position_ = 0;
    int pending_ = 0;
    HuffmanCoder symbols_;
    HuffmanCoder words_;
};

struct Header
{
    int rows = 0;
    int columns = 0;
    int components = 1;
    int levels = 0;
    char colour = 0;
    std::array<int, 9> matrix{};
    std::vector<int> steps;
    std::array<int, 3> minimum{};
    std::array<int, 3> maximum{};
    int globalMinimum = 0;
    int globalMaximum = 0;
    size_t dataAt = 0;
};

// Reads a decimal number after optional blanks, as scanf's %d does.
bool scanNumber(std::string_view text, size_t& at, int& value)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const size_t start = at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    int64_t number = 0;
    const size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && number < 100'000'000)
        number = number * 10 + (text[at++] - '0');
    if (at == digits)
        return false;
    value = int(text[start] == '-' ? -number : number);
    return true;
}

Result<Header> readHeader(Bytes file)
{
    const std::string_view text = asText(file);
    if (!text.starts_with("btpc 5."))
        return fail("not a BTPC picture");
    size_t at = 7;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const size_t tokenStart = at;
    while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const std::string_view token = text.substr(tokenStart, at - tokenStart);
    if (token.size() < 5 || token[3] != '8')
        return fail("not a BTPC picture of 8-bit samples");
    if (token[0] != 'a')
        return fail("not a BTPC picture of a known type");
    Header header;
    header.components = token[1] - '0';
    header.levels = token[2] - '0';
    header.colour = token[4];
    if (header.components != 1 && header.components != 3)
        return fail("BTPC pictures of one or three components are read");
    if (header.levels < 0 || header.levels > 9)
        return fail("the BTPC picture has no valid number of levels");
    if (!scanNumber(text, at, header.rows) || !scanNumber(text, at, header.columns)
        || at >= text.size())
        return fail("the BTPC picture has no size");
    ++at; // the one separator character
    const size_t commentEnd = text.find('\0', at);
    at = commentEnd == std::string_view::npos || commentEnd - at >= 255
        ? std::min(text.size(), at + 255)
        : commentEnd + 1;
    if (header.colour == 'Y') {
        for (int& coefficient : header.matrix)
            if (!scanNumber(text, at, coefficient))
                return fail("the BTPC picture's colour matrix is incomplete");
        ++at;
    }
    const auto byteAt = [&](size_t index) {
        return index < file.size() ? std::to_integer<uint8_t>(file[index]) : -1;
    };
    for (int step = 0; step < 2 * header.levels; ++step)
        header.steps.push_back(byteAt(at++));
    for (int component = 0; component < header.components; ++component) {
        header.minimum[size_t(component)] = byteAt(at++);
        header.maximum[size_t(component)] = byteAt(at++);
    }
    header.globalMinimum = byteAt(at++);
    header.globalMaximum = byteAt(at++);
    if (at > file.size())
        return fail("the BTPC picture ends inside its header");
    if (std::find(header.steps.begin(), header.steps.end(), 0) != header.steps.end())
        return fail("the BTPC picture has a quantiser step of 0");
    if (header.rows <= 0 || header.columns <= 0)
        return fail("the BTPC picture has no size");
    if (header.components == 1)
        header.minimum[1] = header.minimum[2] = header.minimum[0],
        header.maximum[1] = header.maximum[2] = header.maximum[0];
    header.dataAt = at;
    return header;
}

constexpr std::array<uint8_t, 81> shapes{
    0, 0, 7, 0, 0, 1, 10, 1, 1, //
    0, 0, 12, 0, 0, 12, 2, 3, 8, //
    9, 11, 6, 2, 14, 12, 2, 2, 8, //
    0, 0, 2, 0, 0, 4, 11, 11, 1, //
    0, 0, 13, 0, 5, 0, 13, 0, 0, //
    1, 11, 11, 4, 0, 0, 2, 0, 0, //
    8, 2, 2, 12, 12, 2, 6, 11, 9, //
    8, 3, 2, 12, 0, 0, 12, 0, 0, //
    1, 1, 10, 1, 0, 0, 7, 0, 0, //
};

// The quantiser of one band: index counts, reconstruction steps and the positive limits.
struct Quantiser
{
    int step = 1;
    int count = 1;
    int maximum = 255;
    int threshold = 1;

    Quantiser(int q, int maxv)
        : step(q)
        , count(maxv / q + 1)
        , maximum(maxv)
    {
        int g = 2 * q + 5;
        if (g > 15)
            g = (g - 16) / 2 + 16;
        if (g > 32)
            g = (g - 32) / 8 + 32;
        if (g < 8)
            g = 1;
        threshold = std::min(maxv, g);
    }

    int reconstruct(int prediction, int index, int low, int high) const
    {
        if (index == 0)
            return prediction;
        if (index > (maximum - prediction) / step)
            index -= count;
        // An index that the reduction brings to 0 reconstructs as 0 too.
        const int magnitude = index == 0 ? 0 : std::abs(index) * step + (step - 1) / 2;
        return std::clamp(prediction + (index < 0 ? -magnitude : magnitude), low, high);
    }
};

// A point's residual indices (one a component) and whether its node has children.
struct Node
{
    std::array<int, 3> index{};
    bool children = false;
};

class Pyramid
{
public:
    Pyramid(const Header& header, BitReader& in)
        : header_(header)
        , in_(in)
    {
        const int top = 1 << header.levels;
        rows_ = (header.rows + top - 1) / top * top;
        columns_ = (header.columns + 2 * top - 1) / (2 * top) * (2 * top);
        for (int component = 0; component < header.components; ++component)
            planes_[size_t(component)].assign(size_t(rows_) * size_t(columns_), 0);
    }

    Status decode();
    int sample(int component, int y, int x) const
    {
        return plane(component)[size_t(y) * size_t(columns_) + size_t(x)];
    }
    std::vector<uint8_t>& plane(int component)
    {
        return planes_[size_t(header_.components == 1 ? 0 : component)];
    }
    const std::vector<uint8_t>& plane(int component) const
    {
        return planes_[size_t(header_.components == 1 ? 0 : component)];
    }

private:
    enum class Kind
    {
        Centre,
        Top,
        Side,
    };

    // The four neighbours in cycle order and the two same-band points of a point.
    struct Around
    {
        std::array<int, 4> n{};
        int x3 = 0;
        int x4 = 0;
        bool hasX3 = false;
        bool hasX4 = false;
    };

    int at(int component, int y, int x) const
    {
        if (y < 0 || x < 0 || y >= rows_ || x >= columns_)
            return 0;
        return sample(component, y, x);
    }
    void put(int component, int y, int x, int value)
    {
        if (y >= 0 && x >= 0 && y < rows_ && x < columns_)
            plane(component)[size_t(y) * size_t(columns_) + size_t(x)] = uint8_t(value);
    }

    Around around(Kind kind, int component, int y, int x, int d) const;
    int pattern(Kind kind, int component, int y, int x, int d, const Around& a) const;
    int predict(int code, Kind kind, int component, int y, int x, int d, const Around& a) const;
    void decodePoint(Kind kind, int y, int x, int d, const Node& node, const Quantiser& quantiser);
    void decodeNodeFlags(int flags, Node& first, Node& second, int coder, int count);
    int signedSymbol(int coder, int count);
    Status decodeLevel(int level);

    const Header& header_;
    BitReader& in_;
    int rows_ = 0;
    int columns_ = 0;
    std::array<std::vector<uint8_t>, 3> planes_;
    std::array<RunCoder, 8> coders_;
};

Pyramid::Around Pyramid::around(Kind kind, int c, int y, int x, int d) const
{
    Around a;
    const bool lastColumn = x + d >= columns_;
    const bool lastRow = y + d >= rows_;
    switch (kind) {
    case Kind::Centre: {
        const int right = lastColumn ? x - d : x + d;
        const int below = lastRow ? y - d : y + d;
        a.n = {at(c, y - d, x - d), at(c, y - d, right), at(c, below, right), at(c, below, x - d)};
        a.hasX3 = y > d && x + d < columns_;
        a.hasX4 = x > d && y + d < rows_;
        if (a.hasX3)
            a.x3 = at(c, y - 2 * d, x);
        if (a.hasX4)
            a.x4 = at(c, y, x - 2 * d);
        break;
    }
    case Kind::Top: {
        const int left = at(c, y, x - d);
        a.n = {left, y == 0 ? left : at(c, y - d, x), lastColumn ? left : at(c, y, x + d),
            at(c, y + d, x)};
        a.hasX3 = y > 0 && x > d;
        a.hasX4 = y > 0 && x + d < columns_;
        break;
    }
    case Kind::Side: {
        const int up = at(c, y - d, x);
        a.n = {x == 0 ? up : at(c, y, x - d), up, at(c, y, x + d), lastRow ? up : at(c, y + d, x)};
        a.hasX3 = x > 0 && y > d;
        a.hasX4 = y > d && x + 2 * d < columns_;
        break;
    }
    }
    if (kind != Kind::Centre) {
        if (a.hasX3)
            a.x3 = at(c, y - d, x - d);
        if (a.hasX4)
            a.x4 = at(c, y - d, x + d);
    }
    return a;
}

int Pyramid::pattern(Kind kind, int c, int y, int x, int d, const Around& a) const
{
    const auto& n = a.n;
    switch (kind) {
    case Kind::Centre:
        if (a.hasX3 && at(c, y - 3 * d, x - d) == n[0] && at(c, y - 3 * d, x + d) == n[1])
            return a.x3;
        if (a.hasX4 && at(c, y - d, x - 3 * d) == n[0] && at(c, y + d, x - 3 * d) == n[3])
            return a.x4;
        return n[0];
    case Kind::Top:
    case Kind::Side: {
        const int second = kind == Kind::Top ? n[2] : n[1];
        if (a.hasX3 && at(c, y - d, x - 2 * d) == n[0] && at(c, y - 2 * d, x - d) == second)
            return a.x3;
        if (a.hasX4 && at(c, y - 2 * d, x + d) == n[0] && at(c, y - d, x + 2 * d) == n[3])
            return a.x4;
        return n[0];
    }
    }
    return n[0];
}

int Pyramid::predict(int code, Kind kind, int c, int y, int x, int d, const Around& a) const
{
    const auto& n = a.n;
    switch (code) {
    case 1:
        return (n[1] + n[3]) >> 1;
    case 2:
        return (n[0] + n[2]) >> 1;
    case 3:
        return a.hasX3 ? a.x3 : (n[0] + n[1]) >> 1;
    case 4:
        return a.hasX4 ? a.x4 : (n[0] + n[3]) >> 1;
    case 5:
        return pattern(kind, c, y, x, d, a);
    case 7:
        return (n[1] + n[2]) >> 1;
    case 8:
        return (n[2] + n[3]) >> 1;
    case 9:
        return (n[0] + n[3]) >> 1;
    case 10:
        return (n[0] + n[1]) >> 1;
    case 11:
        return n[0];
    case 12:
        return n[2];
    case 13:
        return n[1];
    case 14:
        return n[3];
    default:
        return (n[0] + n[1] + n[2] + n[3] + 2) >> 2;
    }
}

void Pyramid::decodePoint(
    Kind kind, int y, int x, int d, const Node& node, const Quantiser& quantiser)
{
    const auto sign = [](int a, int b) { return a < b ? 0 : a == b ? 1 : 2; };
    const Around first = around(kind, 0, y, x, d);
    const auto& n = first.n;
    int code = shapes[size_t(
        27 * sign(n[1], n[0]) + 9 * sign(n[2], n[1]) + 3 * sign(n[3], n[2]) + sign(n[0], n[3]))];
    const int range = *std::max_element(n.begin(), n.end()) - *std::min_element(n.begin(), n.end());
    if (!(code != 0 && (range >= quantiser.threshold || (code >= 3 && code <= 5))))
        code = 0;
    if (code == 6)
        code = in_.bit() ? 1 : 2;
    const int low = header_.globalMinimum;
    const int high = header_.globalMaximum;
    const int prediction = predict(code, kind, 0, y, x, d, first);
    const int value = quantiser.reconstruct(prediction, node.index[0], low, high);
    put(0, y, x, value);
    if (value != prediction) {
        int best = std::abs(prediction - value);
        const auto consider = [&](int candidate, int candidateCode) {
            if (std::abs(candidate - value) < best) {
                best = std::abs(candidate - value);
                code = candidateCode;
            }
        };
        consider(n[0], 11);
        consider(n[2], 12);
        consider(n[1], 13);
        consider(n[3], 14);
        if (first.hasX3)
            consider(first.x3, 3);
        if (first.hasX4)
            consider(first.x4, 4);
    }
    for (int component = 1; component < header_.components; ++component) {
        const Around a = around(kind, component, y, x, d);
        const int own = predict(code, kind, component, y, x, d, a);
        put(component, y, x, quantiser.reconstruct(own, node.index[size_t(component)], low, high));
    }
}

int Pyramid::signedSymbol(int coder, int count)
{
    const int symbol = coders_[size_t(coder)].decode(in_);
    if (symbol <= 2 && in_.bit())
        return count - symbol;
    return symbol;
}

void Pyramid::decodeNodeFlags(int flags, Node& first, Node& second, int coder, int count)
{
    first = {};
    second = {};
    if (header_.components == 1) {
        first.children = flags & 0x20;
        second.children = flags & 0x10;
        const auto index = [&](int bits) {
            switch (bits) {
            case 1:
                return 1;
            case 2:
                return count - 1;
            case 3:
                return signedSymbol(coder, count);
            default:
                return 0;
            }
        };
        first.index[0] = index(flags >> 2 & 3);
        second.index[0] = index(flags & 3);
        return;
    }
    first.children = flags & 0x80;
    second.children = flags & 0x40;
    for (int component = 0; component < 3; ++component)
        if (flags & (0x08 << component))
            first.index[size_t(component)] = signedSymbol(coder + component, count);
    for (int component = 0; component < 3; ++component)
        if (flags & (0x01 << component))
            second.index[size_t(component)] = signedSymbol(coder + component, count);
}

Status Pyramid::decodeLevel(int level)
{
    for (RunCoder& coder : coders_)
        if (auto started = coder.start(in_); !started)
            return started;
    const int pair = header_.levels - level;
    const Quantiser centres(header_.steps[size_t(2 * pair)], header_.globalMaximum);
    const Quantiser edges(header_.steps[size_t(2 * pair + 1)], header_.globalMaximum);
    const int c = 1 << level;
    const int d = c / 2;
    Node centre, nextCentre;
    for (int y = d; y < rows_; y += c)
        for (int x = d; x < columns_; x += c) {
            if ((x - d) / c % 2 == 0) {
                if (sample(0, y, x) != 0) {
                    const int flags = coders_[3].decode(in_);
                    decodeNodeFlags(flags, centre, nextCentre, 0, centres.count);
                } else {
                    centre = nextCentre = {};
                }
            } else {
                centre = nextCentre;
            }
            decodePoint(Kind::Centre, y, x, d, centre, centres);
            Node top, side;
            if (centre.children)
                decodeNodeFlags(coders_[7].decode(in_), top, side, 4, edges.count);
            decodePoint(Kind::Top, y - d, x, d, top, edges);
            if (level > 1)
                put(0, y - d / 2, x - d / 2, top.children ? 1 : 0);
            decodePoint(Kind::Side, y, x - d, d, side, edges);
            if (level > 1)
                put(0, y + d / 2, x - d / 2, side.children ? 1 : 0);
        }
    return ok();
}

Status Pyramid::decode()
{
    const int c = 1 << header_.levels;
    const int d = c / 2;
    for (int y = d; y < rows_; y += c)
        for (int x = d; x < columns_; x += c)
            put(0, y, x, 1);
    for (int component = 0; component < header_.components; ++component) {
        if (auto started = coders_[0].start(in_); !started)
            return started;
        for (int y = 0; y < rows_; y += c)
            for (int x = 0; x < columns_; x += c) {
                const int prediction = x > 0 ? sample(component, y, x - c)
                    : y > 0                  ? sample(component, y - c, x)
                                             : 0;
                put(component, y, x, (prediction + coders_[0].decode(in_)) & 0xFF);
            }
    }
    for (int level = header_.levels; level >= 1; --level)
        if (auto decoded = decodeLevel(level); !decoded)
            return decoded;
    return ok();
}

// Colour letter "Y": samples through the file's matrix, in units of 1/16384.
void convertColours(const Header& header, Pyramid& pyramid)
{
    std::vector<uint8_t>& p0 = pyramid.plane(0);
    std::vector<uint8_t>& p1 = pyramid.plane(1);
    std::vector<uint8_t>& p2 = pyramid.plane(2);
    const auto& m = header.matrix;
    for (size_t at = 0; at < p0.size(); ++at) {
        const int y = p0[at];
        const int u = p1[at] - 128;
        const int v = p2[at] - 128;
        const std::array<int, 3> converted{(2 * (m[0] * y + m[3] * u + m[6] * v) + 16384) >> 15,
            (2 * (m[1] * y + m[4] * u + m[7] * v) + 16384) >> 15,
            (2 * (m[2] * y + m[5] * u + m[8] * v) + 16384) >> 15};
        p0[at] = uint8_t(std::clamp(converted[0], header.minimum[0], header.maximum[0]));
        p1[at] = uint8_t(std::clamp(converted[1], header.minimum[1], header.maximum[1]));
        p2[at] = uint8_t(std::clamp(converted[2], header.minimum[2], header.maximum[2]));
    }
}

} // namespace

Result<ByteBuffer> readToPnm(Bytes file)
{
    auto header = readHeader(file);
    if (!header)
        return fail(header.error());
    if (auto size = Raster::create(header->columns, header->rows, PixelKind::Rgb8); !size)
        return fail(size.error());
    BitReader in(file.subspan(header->dataAt));
    Pyramid pyramid(*header, in);
    if (auto decoded = pyramid.decode(); !decoded)
        return fail(decoded.error());
    if (header->colour == 'Y' && header->components == 3)
        convertColours(*header, pyramid);
    if (header->colour == 'B' || header->colour == 'C')
        for (int component = 0; component < header->components; ++component)
            for (uint8_t& value : pyramid.plane(component))
                value = uint8_t(value == 0 ? header->minimum[size_t(component)]
                                           : header->maximum[size_t(component)]);
    int maximum = header->maximum[0];
    if (header->components == 3)
        maximum = std::max({header->maximum[0], header->maximum[1], header->maximum[2]});
    // A maximum of 0 would make no valid PPM; such a picture is all black either way.
    ByteBuffer out = toBuffer("P6\n" + std::to_string(header->columns) + " "
        + std::to_string(header->rows) + "\n" + std::to_string(std::max(maximum, 1)) + "\n");
    out.reserve(out.size() + size_t(header->columns) * size_t(header->rows) * 3);
    for (int y = 0; y < header->rows; ++y)
        for (int x = 0; x < header->columns; ++x)
            for (const int component : {1, 0, 2})
                out.push_back(
                    std::byte(std::min(pyramid.sample(component, y, x), std::max(maximum, 1))));
    return out;
}

Result<Raster> read(Bytes file)
{
    return pnm::readMade(readToPnm(file));
}

} // namespace zel::imageconv::btpc
