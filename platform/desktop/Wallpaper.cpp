/*
 * Reads and changes the desktop's background by running command-line tools through a replaceable
 * runner. Reading asks gsettings, then xfconf-query; writing tries gsettings, then Plasma's tool,
 * then xfconf-query, and stops at the first that accepts. A change reads the picture shown,
 * applies the new one and only then writes the old path to wallpaper.ini, so a failed change
 * leaves the remembered picture as it was. That file shares its folder with the generated
 * pictures, which are thinned out whenever a new file name is asked for.
 */
#include "desktop/Wallpaper.h"

#include "base/ChildProcess.h"
#include "base/ProfileFile.h"
#include "base/SafeFile.h"

#include <QUrl>

#include <system_error>

namespace zel::desktop {

namespace fs = std::filesystem;

namespace {

const std::string gnomeSchema = "org.gnome.desktop.background";

std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// gsettings prints texts in single quotes.
std::string unquoted(std::string text)
{
    // The line end has to go first, or the closing quote would not be the last character.
    text = trimmed(std::move(text));
    // A lone quote is both front and back, so a pair needs at least two characters.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        text = text.substr(1, text.size() - 2);
    return text;
}

fs::path pathOfUri(const std::string& uri)
{
    const QUrl url(QString::fromStdString(uri));
    if (url.isLocalFile())
        return fs::path(url.toLocalFile().toStdString());
    return uri.starts_with("/") ? fs::path(uri) : fs::path();
}

} // namespace

ToolRunner systemTools()
{
    return [](const std::string& program, const std::vector<std::string>& arguments) {
        ToolRun run;
        // A tool that is not installed gives started = false, which callers take as a cue to try
        // the next desktop.
        if (findProgram(program).empty())
            return run;
        ChildRequest request;
        request.program = program;
        request.arguments = arguments;
        request.timeLimit = std::chrono::seconds(20);
        auto outcome = runChild(request);
        if (!outcome)
            return run;
        run.started = true;
        // A run that failed although its exit code is 0 is reported as 1, so callers can rely on 0
        // meaning success.
        run.exitCode = outcome->succeeded() ? 0 : (outcome->exitCode == 0 ? 1 : outcome->exitCode);
        run.output.assign(
            reinterpret_cast<const char*>(outcome->output.data()), outcome->output.size());
        return run;
    };
}

Wallpaper::Wallpaper(fs::path folder, ToolRunner tools)
    : folder_(std::move(folder))
    , tools_(std::move(tools))
{
}

fs::path Wallpaper::current() const
{
    const ToolRun gnome = tools_("gsettings", {"get", gnomeSchema, "picture-uri"});
    if (gnome.started && gnome.exitCode == 0)
        return pathOfUri(unquoted(gnome.output));
    // One monitor and workspace stands for the whole desktop here, while apply() sets each one
    // listed.
    const ToolRun xfce = tools_("xfconf-query",
        {"-c", "xfce4-desktop", "-p", "/backdrop/screen0/monitor0/workspace0/last-image"});
    if (xfce.started && xfce.exitCode == 0)
        return fs::path(trimmed(xfce.output));
    return {};
}

Status Wallpaper::apply(const fs::path& picture, std::optional<WallpaperStyle> style) const
{
    // Fully encoded, so a space becomes %20; taken() compares this exact text with what gsettings
    // gives back.
    const std::string uri = QUrl::fromLocalFile(QString::fromStdString(picture.string()))
                                .toString(QUrl::FullyEncoded)
                                .toStdString();
    // An absent style matches neither case and falls through to "stretched", so the option may be
    // written only when withStyle is true.
    const char* gnomeOption = style == WallpaperStyle::Tile ? "wallpaper"
        : style == WallpaperStyle::Centre                   ? "centered"
                                                            : "stretched";
    // Putting the previous picture back leaves the way it is laid out as it is.
    const bool withStyle = style.has_value();
    const ToolRun gnome = tools_("gsettings", {"set", gnomeSchema, "picture-uri", uri});
    // Without a session bus gsettings keeps the value in its own memory, says nothing and exits
    // with success: the change took only when it can be read back.
    const auto taken = [&] {
        const ToolRun read = tools_("gsettings", {"get", gnomeSchema, "picture-uri"});
        return read.started && read.exitCode == 0 && unquoted(read.output) == uri;
    };
    if (gnome.started && gnome.exitCode == 0 && taken()) {
        // The result is ignored: success rests on picture-uri alone, and a schema without the dark
        // key does not fail the change.
        tools_("gsettings", {"set", gnomeSchema, "picture-uri-dark", uri});
        if (withStyle)
            tools_("gsettings", {"set", gnomeSchema, "picture-options", gnomeOption});
        return ok();
    }
    const ToolRun plasma = tools_("plasma-apply-wallpaperimage", {picture.string()});
    if (plasma.started && plasma.exitCode == 0)
        return ok();
    // Xfce keeps one image a monitor and workspace: set every one it lists.
    const ToolRun listed = tools_("xfconf-query", {"-c", "xfce4-desktop", "-l"});
    if (listed.started && listed.exitCode == 0) {
        const char* xfceStyle = style == WallpaperStyle::Tile ? "2"
            : style == WallpaperStyle::Centre                 ? "1"
                                                              : "3";
        bool any = false;
        size_t start = 0;
        while (start < listed.output.size()) {
            const size_t end = listed.output.find('\n', start);
            // On a last line without a line end, end is npos: substr then takes the rest, and
            // start moves to the size, which ends the loop.
            const std::string property = listed.output.substr(start, end - start);
            start = end == std::string::npos ? listed.output.size() : end + 1;
            if (property.ends_with("/last-image")) {
                // The call stands before "|| any" so that it runs for each monitor even after one
                // has succeeded; one success is enough.
                any = tools_("xfconf-query",
                          {"-c", "xfce4-desktop", "-p", property, "-s", picture.string()})
                            .exitCode
                        == 0
                    || any;
                // "last-image" has 10 characters, so the slash stays: ".../workspace0/last-image"
                // becomes ".../workspace0/image-style".
                const std::string styleProperty
                    = property.substr(0, property.size() - 10) + "image-style";
                if (withStyle)
                    tools_("xfconf-query",
                        {"-c", "xfce4-desktop", "-p", styleProperty, "-s", xfceStyle});
            }
        }
        if (any)
            return ok();
    }
    return fail("没有桌面接受此墙纸 (gsettings、plasma-apply-wallpaperimage、xfconf-query)。");
}

fs::path Wallpaper::previous() const
{
    auto profile = ProfileFile::load(folder_ / "wallpaper.ini");
    if (!profile)
        return {};
    return fs::path(profile->text("Wallpaper", "prevWallpaper", ""));
}

// Best effort: a profile that cannot be loaded or saved is passed over silently, since the
// wallpaper itself has already changed.
void Wallpaper::remember(const fs::path& previous) const
{
    std::error_code error;
    fs::create_directories(folder_, error);
    auto profile = ProfileFile::load(folder_ / "wallpaper.ini");
    if (!profile)
        return;
    profile->set("Wallpaper", "prevWallpaper", previous.string());
    (void)profile->save(folder_ / "wallpaper.ini");
}

fs::path Wallpaper::nextPictureFile(const std::string& extension) const
{
    std::error_code error;
    fs::create_directories(folder_, error);
    const fs::path shown = current();
    const fs::path before = previous();
    // Our own wallpaper files that neither the desktop nor the way back needs any more go.
    for (fs::directory_iterator walk(folder_, error), end; !error && walk != end;
         walk.increment(error)) {
        const std::string name = walk->path().filename().string();
        // The prefix keeps wallpaper.ini and unrelated files out of the clean-up. A failed removal
        // does not end the walk, because increment() overwrites error before the loop tests it.
        if (name.starts_with("Zelmorand wallpaper") && walk->path() != shown
            && walk->path() != before)
            fs::remove(walk->path(), error);
    }
    return freeName(folder_ / ("Zelmorand wallpaper" + extension));
}

Status Wallpaper::set(const fs::path& picture, WallpaperStyle style)
{
    // Must be read before apply(), after which the desktop would name the new picture.
    const fs::path before = current();
    if (auto applied = apply(picture, style); !applied)
        return applied;
    // Setting the same picture again must not replace the way back with the picture itself; an
    // unknown one keeps the older entry.
    if (!before.empty() && before != picture)
        remember(before);
    return ok();
}

Status Wallpaper::restorePrevious()
{
    const fs::path before = previous();
    if (before.empty())
        return fail("没有以前的墙纸。");
    const fs::path shown = current();
    if (auto applied = apply(before, std::nullopt); !applied)
        return applied;
    // With A shown and B remembered, B is now shown and A remembered, so a second call swaps them
    // back.
    remember(shown);
    return ok();
}

} // namespace zel::desktop
