// zelread: reads one picture with a library of another project and writes it to its standard
// output, so that the program runs those libraries in a child process with a time limit and a
// hostile file costs one picture, not the program.
//
//   zelread devil FILE      the picture as PNG (DevIL's readers)
//   zelread drawing FILE    a CAD drawing (DXF) drawn black on white as PNG
//   zelread streams FILE    every stream of a compound document, one after the other
//   zelread font FILE       a sample sheet of a font file, drawn with FreeType, as PNG
//   zelread text FILE FONT POINTS BOLD WIDTH HEIGHT
//                           a text file's lines drawn black on white as PNG (BOLD 0 or 1; a
//                           size of 0 by 0 fits the picture to the text)
//
// It exits with 0 when it wrote something, and otherwise prints a line on standard error.
#include "zelread/Devil.h"
#include "zelread/Drawing.h"
#include "zelread/Font.h"
#include "zelread/Streams.h"
#include "zelread/TextPage.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace {

bool writeAll(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += size_t(written);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool text = argc == 8 && std::string_view(argv[1]) == "text";
    if (argc != 3 && !(argc == 4 && std::string_view(argv[1]) == "drawing") && !text) {
        std::fputs("usage: zelread devil|drawing|streams|font FILE, zelread drawing FILE WIDTH, "
                   "zelread text FILE FONT POINTS BOLD WIDTH HEIGHT\n",
            stderr);
        return 2;
    }
    const std::string_view kind = argv[1];
    const char* path = argv[2];
    zelread::Output output;
    // Texts of a drawing are laid out by Qt, which wants an application, never a screen.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Standard error carries our one line of reason: Qt's own notes stay off it.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int arguments = 1;
    QGuiApplication application(arguments, argv);
    if (kind == "devil")
        output = zelread::readWithDevil(path);
    else if (kind == "drawing")
        output = zelread::drawDrawing(path, argc == 4 ? std::atoi(argv[3]) : 0);
    else if (kind == "streams")
        output = zelread::joinStreams(path);
    else if (kind == "font")
        output = zelread::drawFontSample(path);
    else if (text)
        output = zelread::drawTextPage(path,
            {.family = QString::fromUtf8(argv[3]),
                .points = std::atoi(argv[4]),
                .bold = std::string_view(argv[5]) == "1",
                .width = std::atoi(argv[6]),
                .height = std::atoi(argv[7])});
    else {
        std::fputs("zelread: unknown kind of file\n", stderr);
        return 2;
    }
    if (!output.error.empty()) {
        std::fprintf(stderr, "%s\n", output.error.c_str());
        return 1;
    }
    return writeAll(output.bytes) ? 0 : 1;
}
