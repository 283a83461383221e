// Settings: every settings group of the program in one value. It is loaded once at start, copied
// into each conversion request and saved at exit; there is no global copy.
#pragma once

#include "core/settings/AddTxtOptions.h"
#include "core/settings/AlbumPdfOptions.h"
#include "core/settings/AsfOptions.h"
#include "core/settings/AviOptions.h"
#include "core/settings/BladeOptions.h"
#include "core/settings/BmpOptions.h"
#include "core/settings/CameraOptions.h"
#include "core/settings/CaptureOptions.h"
#include "core/settings/DisplaySwitches.h"
#include "core/settings/DxfOptions.h"
#include "core/settings/EcwOptions.h"
#include "core/settings/EpsOptions.h"
#include "core/settings/ExeOptions.h"
#include "core/settings/Favorites.h"
#include "core/settings/FilterSettings.h"
#include "core/settings/FpxOptions.h"
#include "core/settings/FromAsfOptions.h"
#include "core/settings/FromAviOptions.h"
#include "core/settings/FromMpegOptions.h"
#include "core/settings/FromPcdOptions.h"
#include "core/settings/FromRawOptions.h"
#include "core/settings/FromRgbOptions.h"
#include "core/settings/FromTxtOptions.h"
#include "core/settings/FromYuvOptions.h"
#include "core/settings/FtpOptions.h"
#include "core/settings/GifOptions.h"
#include "core/settings/HpglOptions.h"
#include "core/settings/HtmlOptions.h"
#include "core/settings/IcoOptions.h"
#include "core/settings/IffOptions.h"
#include "core/settings/Jpeg2000Options.h"
#include "core/settings/JpegOptions.h"
#include "core/settings/JpmOptions.h"
#include "core/settings/LameOptions.h"
#include "core/settings/LbmOptions.h"
#include "core/settings/MainSettings.h"
#include "core/settings/MiffOptions.h"
#include "core/settings/Mp3Options.h"
#include "core/settings/Mpeg2AviOptions.h"
#include "core/settings/MpegAviOptions.h"
#include "core/settings/MpegOptions.h"
#include "core/settings/OptionalModules.h"
#include "core/settings/PbmOptions.h"
#include "core/settings/PdfOptions.h"
#include "core/settings/PngOptions.h"
#include "core/settings/PrintOptions.h"
#include "core/settings/PsOptions.h"
#include "core/settings/PsdOptions.h"
#include "core/settings/SheetOptions.h"
#include "core/settings/ShellSettings.h"
#include "core/settings/SwfOptions.h"
#include "core/settings/TargaOptions.h"
#include "core/settings/TargetFolders.h"
#include "core/settings/TiffOptions.h"
#include "core/settings/TxtEffectsOptions.h"
#include "core/settings/TxtOptions.h"
#include "core/settings/WavOptions.h"
#include "core/settings/XifOptions.h"
#include "core/settings/ZipOptions.h"
#include "core/settings/ZoomOptions.h"

#include <utility>

namespace zel::core {

struct Settings
{
    MainSettings main;
    AlbumPdfOptions albumPdf;
    ZoomOptions zoom;
    ExeOptions exe;
    FilterSettings filters;
    AsfOptions asf;
    AviOptions avi;
    BmpOptions bmp;
    CameraOptions cameras;
    DxfOptions dxf;
    EcwOptions ecw;
    DisplaySwitches display;
    EpsOptions eps;
    FpxOptions fpx;
    FtpOptions ftp;
    GifOptions gif;
    HpglOptions hpgl;
    HtmlOptions html;
    IcoOptions ico;
    IffOptions iff;
    JpegOptions jpeg;
    Jpeg2000Options jpeg2000;
    JpmOptions jpm;
    BladeOptions blade;
    LameOptions lame;
    LbmOptions lbm;
    MiffOptions miff;
    Mp3Options mp3;
    MpegOptions mpeg;
    FromTxtOptions fromTxt;
    FromAsfOptions fromAsf;
    FromMpegOptions fromMpeg;
    FromPcdOptions fromPcd;
    FromRawOptions fromRaw;
    FromRgbOptions fromRgb;
    FromAviOptions fromAvi;
    FromYuvOptions fromYuv;
    MpegAviOptions mpegAvi;
    Mpeg2AviOptions mpeg2Avi;
    PbmOptions pbm;
    PdfOptions pdf;
    PngOptions png;
    PsOptions ps;
    PsdOptions psd;
    SheetOptions sheet;
    SwfOptions swf;
    TargaOptions targa;
    TiffOptions tiff;
    TxtOptions txt;
    AddTxtOptions addTxt;
    TxtEffectsOptions txtEffects;
    WavOptions wav;
    XifOptions xif;
    ZipOptions zip;
    CaptureOptions capture;
    Favorites favorites;
    PrintOptions print;
    ShellSettings shell;
    // The target-folder lists of the three categories that have one, in their own file.
    TargetFolders targetFolders;
    // What is present of the optional readers and helper programs, found at start.
    OptionalModules modules;
};

// Calls `visit(group)` for each group in the order in which they are read. FilterSettings lives in
// the effects file, every other group in the settings file.
template <class Visitor> void forEachGroup(Settings& settings, Visitor&& visit)
{
    visit(settings.main);
    visit(settings.albumPdf);
    visit(settings.zoom);
    visit(settings.exe);
    visit(settings.filters);
    visit(settings.asf);
    visit(settings.avi);
    visit(settings.bmp);
    visit(settings.cameras);
    visit(settings.dxf);
    visit(settings.ecw);
    visit(settings.display);
    visit(settings.eps);
    visit(settings.fpx);
    visit(settings.ftp);
    visit(settings.gif);
    visit(settings.hpgl);
    visit(settings.html);
    visit(settings.ico);
    visit(settings.iff);
    visit(settings.jpeg);
    visit(settings.jpeg2000);
    visit(settings.jpm);
    visit(settings.blade);
    visit(settings.lame);
    visit(settings.lbm);
    visit(settings.miff);
    visit(settings.mp3);
    visit(settings.mpeg);
    visit(settings.fromTxt);
    visit(settings.fromAsf);
    visit(settings.fromMpeg);
    visit(settings.fromPcd);
    visit(settings.fromRaw);
    visit(settings.fromRgb);
    visit(settings.fromAvi);
    visit(settings.fromYuv);
    visit(settings.mpegAvi);
    visit(settings.mpeg2Avi);
    visit(settings.pbm);
    visit(settings.pdf);
    visit(settings.png);
    visit(settings.ps);
    visit(settings.psd);
    visit(settings.sheet);
    visit(settings.swf);
    visit(settings.targa);
    visit(settings.tiff);
    visit(settings.txt);
    visit(settings.addTxt);
    visit(settings.txtEffects);
    visit(settings.wav);
    visit(settings.xif);
    visit(settings.zip);
    visit(settings.capture);
    visit(settings.favorites);
    visit(settings.print);
    visit(settings.shell);
}

template <class Visitor> void forEachGroup(const Settings& settings, Visitor&& visit)
{
    forEachGroup(
        const_cast<Settings&>(settings), [&](auto& group) { visit(std::as_const(group)); });
}

} // namespace zel::core
