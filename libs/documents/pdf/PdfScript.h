// The PDF command script: a plain text that prints as it stands, in which "[...]" carries text
// operators, "{...}" graphics operators and "<...>" commands of the writer (pictures, sounds,
// bookmarks, notes, links, actions, paper, text state, lines a page). compileScript turns it into
// a PDF 1.2 document in one pass. Texts print in Courier unless the script says otherwise; letters
// outside ASCII (the script is UTF-8) print in the viewer's own STSong-Light.
#pragma once

#include "base/Bytes.h"
#include "base/Result.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zel::pdf {

// The two readers of the language. The album's has no GIF pictures and no sounds, and takes its
// pictures and their sizes from the table it is given rather than from the script.
enum class Dialect
{
    Text,
    Album,
};

// One picture of an album, in the order of the script's "jpg" commands.
struct AlbumPicture
{
    std::filesystem::path path; // a JPEG file
    int width = 0;
    int height = 0;
};

struct ScriptOptions
{
    Dialect dialect = Dialect::Text;
    int pageWidth = 595; // points
    int pageHeight = 842;
    // The folder of the script: the pictures and sounds that a text names must lie inside it.
    std::filesystem::path folder;
    std::span<const AlbumPicture> pictures; // the album's
};

// The document, or the first fault of the script (what and where).
Result<ByteBuffer> compileScript(std::string_view script, const ScriptOptions& options);

// Escapes a text so that a script prints it as it stands: brackets, backslashes and asterisks
// get a backslash, and line ends become blanks.
std::string scriptText(std::string_view text);

} // namespace zel::pdf
