#The settings groups beyond the first few, one file each.
target_sources(zel_core PRIVATE settings / AddTxtOptions.cpp settings / AlbumPdfOptions.cpp settings
    / AsfOptions.cpp settings / AviOptions.cpp settings / BladeOptions.cpp settings
    / BmpOptions.cpp settings / CameraOptions.cpp settings / CaptureOptions.cpp settings
    / DisplaySwitches.cpp settings / DxfOptions.cpp settings / EcwOptions.cpp settings
    / EpsOptions.cpp settings / ExeOptions.cpp settings / Favorites.cpp settings
    / FilterSettings.cpp settings / FpxOptions.cpp settings / FromMpegOptions.cpp settings
    / FromPcdOptions.cpp settings / FromRawOptions.cpp settings / FromRgbOptions.cpp settings
    / FromTxtOptions.cpp settings / FromYuvOptions.cpp settings / FtpOptions.cpp settings
    / GifOptions.cpp settings / HpglOptions.cpp settings / HtmlOptions.cpp settings
    / IcoOptions.cpp settings / IffOptions.cpp settings / Jpeg2000Options.cpp settings
    / JpmOptions.cpp settings / LameOptions.cpp settings / LbmOptions.cpp settings
    / MiffOptions.cpp settings / Mp3Options.cpp settings / Mpeg2AviOptions.cpp settings
    / MpegAviOptions.cpp settings / MpegOptions.cpp settings / OptionalModules.cpp settings
    / PbmOptions.cpp settings / PdfOptions.cpp settings / PngOptions.cpp settings
    / PrintOptions.cpp settings / PsdOptions.cpp settings / SetupDefaults.cpp settings
    / SheetOptions.cpp settings / ShellSettings.cpp settings / SwfOptions.cpp settings
    / TargaOptions.cpp settings / TargetFolders.cpp settings / TiffOptions.cpp settings
    / TxtEffectsOptions.cpp settings / TxtOptions.cpp settings / UserFolders.cpp settings
    / WavOptions.cpp settings / ZipOptions.cpp settings / ZoomOptions.cpp)
