/*
 * Turns the first image of a NITF 2.0 file into a PNM by walking its fixed-width header text once
 * from front to back. One Fields cursor runs over the file header and a second one over the image
 * subheader, so fields must be read or skipped in exactly their stored order. Along the way
 * Comments gathers the lines that go into the PNM header. Checks on the kind of image wait until
 * the subheader has been walked; then the samples are copied as they are or mapped through look-up
 * tables. read builds its raster from that same PNM.
 */
#include "imageconv/nitf/Nitf.h"

#include "base/ByteReader.h"
#include "imageconv/pnm/Pnm.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace zel::imageconv::nitf {

namespace {

// Fixed-width text fields, read in order; a field past the end marks the reader.
class Fields
{
public:
    explicit Fields(Bytes data)
        : in_(data)
    {
    }

    std::string text(size_t width) { return in_.text(width); }
    std::string raw(size_t width)
    {
        const Bytes bytes = in_.bytes(width);
        return std::string(asText(bytes));
    }
    // A decimal field; -1 when it holds anything else.
    int64_t number(size_t width)
    {
        // from_chars accepts no leading blanks, so they are stepped over first: "   640" gives
        // 640, and a field of blanks gives -1.
        const std::string digits = raw(width);
        int64_t value = 0;
        const char* first = digits.data();
        while (first < digits.data() + digits.size() && *first == ' ')
            ++first;
        const auto [end, error] = std::from_chars(first, digits.data() + digits.size(), value);
        if (error != std::errc() || first == end)
            return -1;
        return value;
    }
    void skip(size_t width) { in_.skip(width); }
    // Callers test this after a group of reads, not after each one, so values read before the test
    // may come from a file that has already run out.
    bool ok() const { return in_.ok(); }
    size_t position() const { return in_.position(); }

private:
    ByteReader in_;
};

// A field's text for a comment line: trailing blanks removed, and anything that could end the
// comment or the header turned into a blank.
std::string commentText(std::string_view text)
{
    std::string result(text);
    // The cast keeps bytes of 128 and above from comparing as negative where char is signed; they
    // pass through unchanged.
    for (char& letter : result)
        if (static_cast<unsigned char>(letter) < 32 || letter == 127)
            letter = ' ';
    // A field of blanks shrinks to nothing, and Comments::field then leaves its line out.
    while (!result.empty() && result.back() == ' ')
        result.pop_back();
    return result;
}

// Collects "# name: value" lines in the order of the calls, each with its own newline, ready to
// stand inside a PNM header.
class Comments
{
public:
    void field(std::string_view name, std::string_view text)
    {
        const std::string cleaned = commentText(text);
        if (!cleaned.empty())
            lines_ += "# " + std::string(name) + ": " + cleaned + "\n";
    }
    // Unlike field, this adds a line for every value, so a number that could not be parsed appears
    // as -1.
    void number(std::string_view name, int64_t value)
    {
        lines_ += "# " + std::string(name) + ": " + std::to_string(value) + "\n";
    }
    const std::string& text() const { return lines_; }

private:
    std::string lines_;
};

// The security fields that the file header and each image subheader both hold; their names begin
// with `prefix` ("fs" or "is").
void readSecurity(
    Fields& fields, Comments& comments, std::string_view prefix, std::string_view holder)
{
    const std::string name(prefix);
    comments.field(
        name + "clas (" + std::string(holder) + " security classification)", fields.raw(1));
    comments.field(name + "code", fields.raw(40));
    comments.field(name + "ctlh", fields.raw(40));
    comments.field(name + "rel", fields.raw(40));
    comments.field(name + "caut", fields.raw(20));
    comments.field(name + "ctln", fields.raw(20));
    // The value 999998 means that 40 more characters follow. Both headers depend on this test,
    // because missing the extra field would shift everything read after it.
    const std::string downgrade = fields.raw(6);
    comments.field(name + "dwng", downgrade);
    if (downgrade == "999998")
        comments.field(name + "devt", fields.raw(40));
}

} // namespace

Result<ByteBuffer> readToPnm(Bytes file)
{
    Fields header(file);
    Comments comments;
    // The check on the first four characters comes first, so the substr(4) in the version message
    // cannot start past the end of the string.
    const std::string fhdr = header.raw(9);
    if (fhdr.substr(0, 4) != "NITF")
        return fail("not an NITF file");
    // Later versions lay their security fields out differently.
    if (fhdr != "NITF02.00")
        return fail("NITF files of version " + commentText(fhdr.substr(4)) + " are not supported");
    comments.field("fhdr (file type and version)", fhdr);
    header.skip(2); // CLEVEL
    comments.field("stype", header.raw(4));
    comments.field("ostaid", header.raw(10));
    comments.field("fdt", header.raw(14));
    comments.field("ftitle", header.raw(80));
    readSecurity(header, comments, "fs", "file");
    header.skip(5 + 5 + 1); // FSCOP, FSCPYS, ENCRYP
    comments.field("oname", header.raw(27));
    comments.field("ophone", header.raw(18));
    header.skip(12); // FL
    const int64_t headerLength = header.number(6);
    const int64_t images = header.number(3);
    if (!header.ok() || headerLength < 0 || images < 1)
        return fail("the NITF file header is damaged or holds no image");
    comments.number("numi (number of images)", images);
    // The lengths of the first image follow the image count directly. Those of further images are
    // not read, since the image's place follows from the file header's length alone.
    const int64_t subheaderLength = header.number(6);
    const int64_t dataLength = header.number(10);
    // The order matters: the header length is known to fit in the file before it is subtracted, so
    // the unsigned difference cannot wrap around.
    if (!header.ok() || subheaderLength < 0 || dataLength < 0
        || uint64_t(headerLength) > file.size()
        || uint64_t(subheaderLength) > file.size() - uint64_t(headerLength))
        return fail("the NITF file ends inside its first image");

    const size_t subheaderAt = size_t(headerLength);
    // The cursor sees the subheader's bytes only, so a wrong count inside it makes the reader fail
    // instead of running on into the samples.
    Fields image(file.subspan(subheaderAt, size_t(subheaderLength)));
    if (image.raw(2) != "IM")
        return fail("the NITF image has no subheader");
    comments.field("iid", image.raw(10));
    comments.field("idatim", image.raw(14));
    comments.field("tgtid", image.raw(17));
    comments.field("ititle", image.raw(80));
    readSecurity(image, comments, "is", "image");
    image.skip(1); // ENCRYP
    comments.field("isorce (image source)", image.raw(42));
    const int64_t rows = image.number(8);
    const int64_t columns = image.number(8);
    const std::string pixelType = image.raw(3);
    // The blanks that fill the field to eight characters are trimmed here, so that the comparisons
    // with "RGB", "RGB/LUT" and "MONO" below can match.
    const std::string representation = commentText(image.raw(8));
    comments.field("irep", representation);
    comments.field("icat", image.raw(8));
    const int64_t bits = image.number(2);
    comments.number("abpp (actual bits per pixel per band)", bits);
    image.skip(1); // PJUST
    const std::string coordinates = image.raw(1);
    comments.field("icords (image coordinate system)", coordinates);
    // The 60 characters of corner positions exist only when the coordinate system is not "N".
    if (coordinates != "N") {
        const std::string corners = image.raw(60);
        comments.field("igeolo", corners);
        const char* names[] = {"(NW corner)", "(NE corner)", "(SE corner)", "(SW corner)"};
        // Each corner takes 15 characters. The size test keeps substr from throwing when the field
        // was cut short.
        for (size_t corner = 0; corner < 4 && corners.size() == 60; ++corner)
            comments.field(names[corner], std::string_view(corners).substr(corner * 15, 15));
    }
    // An unreadable count is -1, which runs the loop no times.
    const int64_t imageComments = image.number(1);
    for (int64_t index = 0; index < imageComments; ++index)
        comments.field("", image.raw(80));
    const std::string compression = image.raw(2);
    comments.field("ic (image compression)", compression);
    // Any other compression code is followed by a four-character field. Such images are refused
    // further down, but the walk has to stay in step until then.
    if (compression != "NC" && compression != "NM")
        image.skip(4);
    const int64_t bands = image.number(1);
    comments.number("nbands", bands);
    std::vector<std::string> tables;
    for (int64_t band = 0; band < bands && band < 9; ++band) {
        image.skip(2 + 6 + 1 + 3);
        const int64_t lookups = image.number(1);
        if (lookups > 0) {
            // The entry count is stored only when the band has tables. A negative value must stop
            // here, because the cast to size_t would make it huge.
            const int64_t entries = image.number(5);
            if (entries < 0)
                return fail("the NITF image's look-up table is damaged");
            // All tables go into one list in file order; for an RGB/LUT image that order becomes
            // the red, green and blue of the output.
            for (int64_t table = 0; table < lookups; ++table)
                tables.push_back(image.raw(size_t(entries)));
        }
    }
    const int64_t sync = image.number(1);
    comments.number("isync", sync);
    const std::string mode = image.raw(1);
    comments.field("imode", mode);
    const int64_t blocksPerRow = image.number(4);
    const int64_t blocksPerColumn = image.number(4);
    image.skip(8); // NPPBH, NPPBV
    const int64_t bitsPerPixel = image.number(2);
    // One test covers all the subheader reads above, including tables that run past its end.
    if (!image.ok() || rows <= 0 || columns <= 0)
        return fail("the NITF image subheader is damaged");
    if (compression != "NC")
        return fail("compressed NITF images (" + compression + ") are not supported");
    if (blocksPerRow != 1 || blocksPerColumn != 1)
        return fail("NITF images of several blocks are not supported");
    if (bitsPerPixel != 8 || (pixelType != "INT" && pixelType != "   "))
        return fail("only NITF images of 8-bit samples are supported");
    const bool rgb = representation == "RGB" && bands == 3;
    const bool lookup = representation == "RGB/LUT" && bands == 1 && tables.size() == 3;
    const bool mono = representation == "MONO" && bands == 1;
    // With one band, the modes B, R and S store a single block's samples in the same order as P.
    // With three bands only P has the samples of a pixel side by side, as a P6 file needs them.
    if (mode != "P" && !(bands == 1 && (mode == "B" || mode == "R" || mode == "S")))
        return fail("NITF images in mode " + mode + " are not supported");
    if (!rgb && !lookup && !mono)
        return fail("NITF images of kind " + representation + " are not supported");

    // Both factors come from eight-character fields and are positive, so the product stays below
    // 10^16 and fits a 64-bit size_t even when tripled.
    const size_t pixels = size_t(rows) * size_t(columns);
    const size_t needed = pixels * (rgb ? 3 : 1);
    const size_t dataAt = subheaderAt + size_t(subheaderLength);
    // dataAt was shown above to lie within the file, so the subtraction cannot wrap. Data longer
    // than needed is accepted and its tail ignored.
    if (file.size() - dataAt < needed || uint64_t(dataLength) < needed)
        return fail("the NITF image data is shorter than its size");
    // The raster is dropped at once; it is made only to apply Raster's own limits to the size
    // before any output is built.
    if (auto size = Raster::create(columns, rows, mono ? PixelKind::Gray8 : PixelKind::Rgb8); !size)
        return fail(size.error());
    // The comment lines stand between the dimensions and the maximum value, where PNM allows them.
    // The samples must start right after the newline that follows 255.
    std::string head = std::string(mono ? "P5 " : "P6 ") + std::to_string(columns) + " "
        + std::to_string(rows) + "\n# Converted from NITF\n" + comments.text() + "255\n";
    ByteBuffer out = toBuffer(head);
    const Bytes data = file.subspan(dataAt, needed);
    if (!lookup) {
        append(out, data);
        return out;
    }
    out.reserve(out.size() + pixels * 3);
    // Each index byte becomes three output bytes, one per table: index 5 gives entry 5 of the
    // first, second and third table. An index past the end of a short table gives 0.
    for (const std::byte index : data)
        for (const std::string& table : tables) {
            const size_t at = std::to_integer<size_t>(index);
            out.push_back(at < table.size() ? std::byte(table[at]) : std::byte(0));
        }
    return out;
}

Result<Raster> read(Bytes file)
{
    // Going through the PNM keeps all NITF checks in one place, so both entry points accept the
    // same files.
    return pnm::readMade(readToPnm(file));
}

} // namespace zel::imageconv::nitf
