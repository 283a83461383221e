/*
 * Holds the lists of target formats offered for each category and hands them out by category and
 * position. Each row ties a display name to a format number, the extension to write, the writer
 * that makes the file and the options dialog that goes with it. targetRows maps a category to one
 * of four constant tables, and targetRow builds on it to fetch a single row with a bounds check. A
 * row's place in its table is its index, so the order of the rows is part of the interface. The
 * spans and pointers handed out refer to the tables themselves, which callers neither own nor
 * change.
 */
#include "core/formats/TargetTables.h"

#include <array>

namespace zel::core {

namespace {

// The text rows all carry the text conversion's number; the four line-end rows write a file of
// the source's own name and extension.
// clang-format off
const std::array audioTargets{
    TargetRow{"8SVX - Interchange File Format (audio IFF)", FormatNumber(1), ".8svx", own("sound.8svx"), OptionsDialog::None, false},
    TargetRow{"ADX - DreamCast", FormatNumber(3), ".adx", own("media.adx"), OptionsDialog::None, false},
    TargetRow{"AIFF - Audio Interchange File Format", FormatNumber(4), ".aiff", own("sound.aiff"), OptionsDialog::None, false},
    TargetRow{"AMR - Sony Ericsson P800/T610", FormatNumber(6), ".amr", own("media.amr"), OptionsDialog::None, false},
    TargetRow{"APE - Monkey Audio", FormatNumber(713), ".ape", unavailable("no Monkey's Audio encoder is packaged for Debian"), OptionsDialog::None, false},
    TargetRow{"AVI - Windows Audio Video Interleave", FormatNumber(92), ".avi", own("media.avi"), OptionsDialog::None, false},
    TargetRow{"AL - Raw PCM", FormatNumber(5), ".al", own("sound.al"), OptionsDialog::None, false},
    TargetRow{"ASF - Windows Media Audio", FormatNumber(7), ".asf", own("media.asf"), OptionsDialog::None, false},
    TargetRow{"AU - SUN/NeXT/DEC audio file", FormatNumber(10), ".au", own("sound.au"), OptionsDialog::None, false},
    TargetRow{"CDR - Raw Audio-CD data", FormatNumber(13), ".cdr", own("sound.cdr"), OptionsDialog::None, false},
    TargetRow{"FLAC - Free Lossless Audio Codec", FormatNumber(16), ".flac", own("sound.flac"), OptionsDialog::None, false},
    TargetRow{"HCOM - Sound Tools HCOM", FormatNumber(18), ".hcom", own("sound.hcom"), OptionsDialog::None, false},
    TargetRow{"MAUD - MAUD sample format", FormatNumber(21), ".maud", own("sound.maud"), OptionsDialog::None, false},
    TargetRow{"MP2 - Audio MPEG layer II", FormatNumber(241), ".mp2", own("media.mp2"), OptionsDialog::None, false},
    TargetRow{"MP3 - Audio MPEG layer III", FormatNumber(25), ".mp3", own("media.mp3"), OptionsDialog::Mp3, false},
    TargetRow{"MPG - MPEG", FormatNumber(25), ".mpg", own("media.mpg"), OptionsDialog::None, false},
    TargetRow{"OGG - Vorbis", FormatNumber(304), ".ogg", own("media.ogg"), OptionsDialog::None, false},
    TargetRow{"RAW - Raw PCM", FormatNumber(30), ".raw", own("sound.raw"), OptionsDialog::None, false},
    TargetRow{"SB - Raw Signed Byte (8 bit)", FormatNumber(33), ".sb", own("sound.sb"), OptionsDialog::None, false},
    TargetRow{"SF - IRCAM SoundFile", FormatNumber(35), ".sf", own("sound.sf"), OptionsDialog::None, false},
    TargetRow{"SMP - Turtle Beach SampleVision", FormatNumber(36), ".smp", own("sound.smp"), OptionsDialog::None, false},
    TargetRow{"SND - Raw unsigned PCM data", FormatNumber(38), ".snd", own("sound.snd"), OptionsDialog::None, false},
    TargetRow{"SND - Dalet layer II", FormatNumber(37), ".snd", own("media.dalet-mp2"), OptionsDialog::None, false},
    TargetRow{"SNDR - Sounder sound file", FormatNumber(39), ".sndr", own("sound.sndr"), OptionsDialog::None, false},
    TargetRow{"SNDT - Sndtool sound file", FormatNumber(40), ".sndt", own("sound.sndt"), OptionsDialog::None, false},
    TargetRow{"SW - signed word raw", FormatNumber(44), ".sw", own("sound.sw"), OptionsDialog::None, false},
    TargetRow{"SWF - Shockwave Flash", FormatNumber(697), ".swf", own("flash.swf"), OptionsDialog::None, false},
    TargetRow{"TTA - The True Audio", FormatNumber(45), ".tta", own("media.tta"), OptionsDialog::None, false},
    TargetRow{"TXW - Yamaha TX-16W", FormatNumber(45), ".txw", own("sound.txw"), OptionsDialog::None, false},
    TargetRow{"UB - Raw Unsigned Byte (8 bit) data", FormatNumber(47), ".ub", own("sound.ub"), OptionsDialog::None, false},
    TargetRow{"UL - Raw unsigned long", FormatNumber(48), ".ul", own("sound.ul"), OptionsDialog::None, false},
    TargetRow{"UW - Raw Unsigned Word (16 bit) data", FormatNumber(49), ".uw", own("sound.uw"), OptionsDialog::None, false},
    TargetRow{"VOC - SoundBlaster voc", FormatNumber(52), ".voc", own("sound.voc"), OptionsDialog::None, false},
    TargetRow{"VOX - Dialogic/Oki ADPCM", FormatNumber(53), ".vox", own("sound.vox"), OptionsDialog::None, false},
    TargetRow{"WAV - Windows PCM", FormatNumber(55), ".wav", own("sound.wav"), OptionsDialog::Wav, false},
    TargetRow{"WMA - Windows Media Audio", FormatNumber(56), ".wma", own("media.wma"), OptionsDialog::None, false},
    TargetRow{"WV - WavPack", FormatNumber(59), ".wv", own("media.wv"), OptionsDialog::None, false},
    TargetRow{"WVE - Psion audio", FormatNumber(59), ".wve", own("sound.wve"), OptionsDialog::None, false},
};

const std::array videoTargets{
    TargetRow{"AVI - Windows Audio Video Interleave", FormatNumber(92), ".avi", own("video.avi"), OptionsDialog::None, false},
    TargetRow{"BMP - Bitmap Windows", FormatNumber(4), ".bmp", magick("BMP3"), OptionsDialog::Bmp, false},
    TargetRow{"GIF - Compuserve GIF", FormatNumber(24), ".gif", magick("GIF"), OptionsDialog::Gif, true},
    TargetRow{"JP2- JPEG-2000", FormatNumber(370), ".jp2", magick("JP2"), OptionsDialog::None, false},
    TargetRow{"JPG - JPEG Joint Photographic Experts Group", FormatNumber(43), ".jpg", magick("JPEG"), OptionsDialog::None, false},
    TargetRow{"M2V - MPEG video", FormatNumber(161), ".m2v", own("video.m2v"), OptionsDialog::None, true},
    TargetRow{"MNG - Multiple-image Network Graphic", FormatNumber(134), ".mng", magick("MNG"), OptionsDialog::None, true},
    TargetRow{"MP2 - MPEG video", FormatNumber(241), ".mp2", own("video.mp2"), OptionsDialog::None, true},
    TargetRow{"MPG - MPEG Motion Picture Group", FormatNumber(157), ".mpg", own("video.mpg"), OptionsDialog::MpegEncoder, true},
    TargetRow{"PDF - Portable Document", FormatNumber(56), ".pdf", own("pdf"), OptionsDialog::Pdf, true},
    TargetRow{"PNG - Portable Network Graphic", FormatNumber(62), ".png", magick("PNG"), OptionsDialog::None, false},
    TargetRow{"PS  - Adobe Postscript file", FormatNumber(64), ".ps", own("postscript-1"), OptionsDialog::None, false},
    TargetRow{"SWF - Shockwave Flash", FormatNumber(697), ".swf", own("flash.swf"), OptionsDialog::Swf, true},
    TargetRow{"TGA - Truevision TARGA", FormatNumber(80), ".tga", magick("TGA"), OptionsDialog::None, false},
    TargetRow{"TIF - TIFF Tagged Image File Format", FormatNumber(81), ".tif", magick("TIFF"), OptionsDialog::None, false},
};

// Position matters where rows share an extension, as with .fax, .img, .ps, .rgb and .yuv: a search
// by extension that stops at the first match finds the upper row, which for .rgb is the Silicon
// Graphics one and not the raw one. Numbers do not identify a row either, as BMP, JIG and TBN all
// carry 4 and use the BMP3 writer. A row marked unavailable holds a reason in place of a writer,
// but keeps its number, extension and position. A new extension also needs a rule in
// TargetRoute.cpp, or checkedTargetRoute reports a failure.
const std::array imageTargets{
    TargetRow{"2BP - Pocket PC bitmap", FormatNumber(388), ".2bp", own("imageconv.2bp"), OptionsDialog::None, false},
    TargetRow{"89i - Texas Instruments TI-89", FormatNumber(469), ".89i", own("imageconv.89i"), OptionsDialog::None, false},
    TargetRow{"ATK - AndrewToolkit raster object", FormatNumber(97), ".atk", program("pbmtoatk"), OptionsDialog::None, false},
    TargetRow{"AVI - Audio Video Interleave", FormatNumber(92), ".avi", own("video.avi-from-pictures"), OptionsDialog::Avi, true},
    TargetRow{"AVS - Stardent AVS X", FormatNumber(2), ".avs", magick("AVS"), OptionsDialog::None, false},
    TargetRow{"BGA - Paint", FormatNumber(3), ".bga", own("gbm.bga"), OptionsDialog::None, false},
    TargetRow{"BIE - Joint Bi-level Image Group", FormatNumber(126), ".bie", magick("BIE"), OptionsDialog::None, false},
    TargetRow{"BMP - Bitmap Windows", FormatNumber(4), ".bmp", magick("BMP3"), OptionsDialog::Bmp, false},
    TargetRow{"CIN - Digital Moving Picture Exchange (Cineon)", FormatNumber(535), ".cin", magick("CIN"), OptionsDialog::None, false},
    TargetRow{"CIP - Cisco IP Phone", FormatNumber(749), ".cip", magick("CIP"), OptionsDialog::None, false},
    TargetRow{"CMU - WinManager", FormatNumber(11), ".cmu", program("pbmtocmuwm"), OptionsDialog::None, false},
    TargetRow{"CUR - Windows cursor", FormatNumber(199), ".cur", own("icons.cur"), OptionsDialog::None, false},
    TargetRow{"CVP - Portrait", FormatNumber(323), ".cvp", unavailable("Portrait pictures: no public description of its layout is known here, and a file that no other program reads would be worse than a refusal"), OptionsDialog::None, false},
    TargetRow{"DAT - MSN Messenger tile", FormatNumber(62), ".dat", magick("PNG"), OptionsDialog::None, false},
    TargetRow{"DCX - Z-Soft Paintbrush", FormatNumber(12), ".dcx", magick("DCX"), OptionsDialog::None, true},
    TargetRow{"DDS - DirectDraw Surface", FormatNumber(456), ".dds", magick("DDS"), OptionsDialog::None, false},
    TargetRow{"DIB - Windows DIB", FormatNumber(13), ".dib", magick("BMP3"), OptionsDialog::None, false},
    TargetRow{"DPX - Digital Moving Picture Exchange", FormatNumber(373), ".dpx", magick("DPX"), OptionsDialog::None, false},
    TargetRow{"DXF - Autocad Drawing eXchange Format", FormatNumber(259), ".dxf", own("vector.dxf"), OptionsDialog::None, false},
    TargetRow{"ECW - Enhanced Compressed Wavelet", FormatNumber(606), ".ecw", own("ecw.ecw"), OptionsDialog::Ecw, false},
    TargetRow{"EPS - Adobe Encapsulated Postscript", FormatNumber(17), ".eps", own("eps"), OptionsDialog::Eps, false},
    TargetRow{"EPSON - Epson printer", FormatNumber(175), ".epson", program("pbmtoepson"), OptionsDialog::None, false},
    TargetRow{"FAC - Usenix Face Saver", FormatNumber(20), ".fac", own("imageconv.fac"), OptionsDialog::None, false},
    TargetRow{"FAX - Digifax FAX", FormatNumber(194), ".fax", own("digifax"), OptionsDialog::None, false},
    TargetRow{"FAX - Group 3 FAX", FormatNumber(21), ".fax", magick("FAX"), OptionsDialog::None, false},
    TargetRow{"FPX - Kodak Flashpix", FormatNumber(91), ".fpx", unavailable("no FlashPix writer is packaged for Debian"), OptionsDialog::FlashPix, false},
    TargetRow{"FTS - FITS", FormatNumber(22), ".fts", magick("FITS"), OptionsDialog::None, false},
    TargetRow{"G3N - Imaging Fax", FormatNumber(265), ".g3n", own("imageconv.g3n"), OptionsDialog::None, false},
    TargetRow{"GIF - Compuserve GIF", FormatNumber(24), ".gif", magick("GIF"), OptionsDialog::Gif, true},
    TargetRow{"GRY - Raw GRAY", FormatNumber(32), ".gry", magick("GRAY"), OptionsDialog::None, false},
    TargetRow{"HDF - Hierarchical Data Format (v4.x and previous)", FormatNumber(33), ".hdf", own("hdf.hdf4"), OptionsDialog::None, false},
    TargetRow{"HF - rayshade Height Field", FormatNumber(164), ".hf", own("imageconv.hf"), OptionsDialog::None, false},
    TargetRow{"IAX - Image Access eXecutive", FormatNumber(35), ".iax", own("gbm.iax"), OptionsDialog::None, false},
    TargetRow{"ICB - Targa bitmap", FormatNumber(169), ".icb", magick("ICB"), OptionsDialog::None, false},
    TargetRow{"ICO - Windows icon", FormatNumber(36), ".ico", own("icons.ico"), OptionsDialog::Icon, false},
    TargetRow{"IFF - Amiga IFF / ILBM", FormatNumber(41), ".iff", program("ppmtoilbm"), OptionsDialog::Iff, false},
    TargetRow{"IIMG - Interleaf image", FormatNumber(327), ".img", own("imageconv.iimg"), OptionsDialog::None, false},
    TargetRow{"IMG - GEM / Ventura", FormatNumber(42), ".img", program("pbmtogem"), OptionsDialog::None, false},
    TargetRow{"JBG - JBIG-2", FormatNumber(458), ".jbg", magick("JBG"), OptionsDialog::None, false},
    TargetRow{"JIF - Jeff's image format", FormatNumber(244), ".jif", unavailable("Jeff's Image Format: no public description of its layout is known here, and a file that no other program reads would be worse than a refusal"), OptionsDialog::None, false},
    TargetRow{"JIG - Jigsaw", FormatNumber(4), ".jig", magick("BMP3"), OptionsDialog::None, false},
    TargetRow{"JLS - JPEG-LS", FormatNumber(279), ".jls", own("imageconv.jls"), OptionsDialog::None, false},
    TargetRow{"JNG - JPEG Network Graphic", FormatNumber(567), ".jng", magick("JNG"), OptionsDialog::None, false},
    TargetRow{"JP2 - JPEG-2000", FormatNumber(370), ".jp2", magick("JP2"), OptionsDialog::Jpeg2000, false},
    TargetRow{"JPC - JPEG-2000 Code Stream ", FormatNumber(371), ".jpc", magick("JPC"), OptionsDialog::None, false},
    TargetRow{"JPG - JPEG Joint Photographic Experts Group", FormatNumber(43), ".jpg", magick("JPEG"), OptionsDialog::Jpeg, false},
    TargetRow{"JPM - LuraDocument.jpm", FormatNumber(644), ".jpm", own("jpm.jpm"), OptionsDialog::Jpm, true},
    TargetRow{"KOA - Koala Paint", FormatNumber(183), ".koa", own("imageconv.koa"), OptionsDialog::None, false},
    TargetRow{"LBM - Deluxe Paint", FormatNumber(45), ".lbm", program("ppmtoilbm"), OptionsDialog::Lbm, false},
    TargetRow{"MAC - Mac Paint", FormatNumber(46), ".mac", program("pbmtomacp"), OptionsDialog::None, false},
    TargetRow{"MAG - Maki", FormatNumber(449), ".mag", own("imageconv.mag"), OptionsDialog::None, false},
    TargetRow{"MDA - Microdesign Area", FormatNumber(291), ".mda", program("pbmtomda"), OptionsDialog::None, false},
    TargetRow{"MGR - MGR bitmap", FormatNumber(47), ".mgr", program("pbmtomgr"), OptionsDialog::None, false},
    TargetRow{"MIF - Magick Image File Format", FormatNumber(127), ".mif", magick("MIFF"), OptionsDialog::Miff, false},
    TargetRow{"MNG - Multiple-image Network Graphic", FormatNumber(134), ".mng", magick("MNG"), OptionsDialog::Png, true},
    TargetRow{"MPC - Magick Persistent Cache", FormatNumber(376), ".mpc", unavailable("MPC keeps its pixels in a second cache file that only ImageMagick itself reads"), OptionsDialog::None, false},
    TargetRow{"MPG - MPEG Motion Picture Group", FormatNumber(157), ".mpg", own("video.mpeg-from-pictures"), OptionsDialog::Mpeg, true},
    TargetRow{"MRF - Marks Russel File", FormatNumber(102), ".mrf", program("pbmtomrf"), OptionsDialog::None, false},
    TargetRow{"MTV - MTV Raytracer", FormatNumber(48), ".mtv", magick("MTV"), OptionsDialog::None, false},
    TargetRow{"NCY - FlashCam frame", FormatNumber(447), ".ncy", unavailable("FlashCam frames: no public description of its layout is known here, and a file that no other program reads would be worse than a refusal"), OptionsDialog::None, false},
    TargetRow{"NEO - Atari NEOchrome", FormatNumber(103), ".neo", program("ppmtoneo"), OptionsDialog::None, false},
    TargetRow{"NGG - Nokia Group Graphic", FormatNumber(374), ".ngg", program("pbmtonokia", "-fmt NGG"), OptionsDialog::None, false},
    TargetRow{"NOL - Nokia Operator Logo", FormatNumber(375), ".nol", program("pbmtonokia", "-fmt NOL"), OptionsDialog::None, false},
    TargetRow{"NPM - NeoPaint Mask", FormatNumber(238), ".npm", own("imageconv.npm"), OptionsDialog::None, false},
    TargetRow{"OIL - OpenImage Library", FormatNumber(456), ".oil", unavailable("OpenImage Library pictures: no public description of its layout is known here, and a file that no other program reads would be worse than a refusal"), OptionsDialog::None, false},
    TargetRow{"OTA - Nokia picture message", FormatNumber(335), ".ota", magick("OTB"), OptionsDialog::None, false},
    TargetRow{"OTB - On-The-Air bitmap", FormatNumber(335), ".otb", magick("OTB"), OptionsDialog::None, false},
    TargetRow{"P7 - visual schnauzer format", FormatNumber(171), ".p7", program("pamtoxvmini"), OptionsDialog::None, false},
    TargetRow{"PALM - Palm Pixmap", FormatNumber(435), ".palm", magick("PALM"), OptionsDialog::None, false},
    TargetRow{"PBITM - PalmPilot bitmap", FormatNumber(284), ".pbitm", own("imageconv.pbitm"), OptionsDialog::None, false},
    TargetRow{"PBM - Portable BitMap", FormatNumber(49), ".pbm", magick("PBM"), OptionsDialog::Pnm, false},
    TargetRow{"PCD - Kodak Photo CD", FormatNumber(50), ".pcd", magick("PCD"), OptionsDialog::None, false},
    TargetRow{"PCL - Page Control Language", FormatNumber(51), ".pcl", magick("PCL"), OptionsDialog::None, false},
    TargetRow{"PCT - Pict 1/2 Macintosh", FormatNumber(52), ".pct", magick("PICT"), OptionsDialog::None, false},
    TargetRow{"PCX - Z-Soft Paintbrush", FormatNumber(53), ".pcx", magick("PCX"), OptionsDialog::None, false},
    TargetRow{"PDB - PalmPilot image", FormatNumber(154), ".pdb", magick("PDB"), OptionsDialog::None, false},
    TargetRow{"PDF - Portable Document", FormatNumber(56), ".pdf", own("pdf"), OptionsDialog::Pdf, true},
    TargetRow{"PGM - Portable GrayMap", FormatNumber(57), ".pgm", magick("PGM"), OptionsDialog::Pnm, false},
    TargetRow{"PI1 - Atari Degas", FormatNumber(58), ".pi1", program("ppmtopi1"), OptionsDialog::None, false},
    TargetRow{"PI3 - Atari Degas Elite", FormatNumber(59), ".pi3", program("pbmtopi3"), OptionsDialog::None, false},
    TargetRow{"PIC - Psion 3", FormatNumber(125), ".pic", own("imageconv.pic"), OptionsDialog::None, false},
    TargetRow{"PIX - Alias PIX", FormatNumber(61), ".pix", own("imageconv.pix"), OptionsDialog::None, false},
    TargetRow{"PM - Personal Icon", FormatNumber(338), ".pm", own("imageconv.pm"), OptionsDialog::None, false},
    TargetRow{"PMS - Alice Soft", FormatNumber(182), ".pms", unavailable("Alice Soft pictures: no public description of its layout is known here, and a file that no other program reads would be worse than a refusal"), OptionsDialog::None, false},
    TargetRow{"PNG - Portable Network Graphic", FormatNumber(62), ".png", magick("PNG"), OptionsDialog::Png, false},
    TargetRow{"PNM - Portable Anymap", FormatNumber(106), ".pnm", magick("PNM"), OptionsDialog::None, false},
    TargetRow{"POT - Fractint", FormatNumber(212), ".pot", own("imageconv.pot"), OptionsDialog::None, false},
    TargetRow{"PPM - Portable PixelMap", FormatNumber(63), ".ppm", magick("PPM"), OptionsDialog::Pnm, false},
    TargetRow{"PRF - Polychrome  Recursive Format", FormatNumber(346), ".prf", own("imageconv.prf"), OptionsDialog::None, false},
    TargetRow{"PS  - Adobe Postscript file", FormatNumber(64), ".ps", own("postscript-1"), OptionsDialog::Eps, true},
    TargetRow{"PS2 - Adobe Postscript Level II", FormatNumber(178), ".ps", own("postscript-2"), OptionsDialog::None, false},
    TargetRow{"PS3 - Adobe Postscript Level III", FormatNumber(179), ".psk", own("postscript-3"), OptionsDialog::None, false},
    TargetRow{"PSD - Adobe Photoshop", FormatNumber(65), ".psd", magick("PSD"), OptionsDialog::None, false},
    TargetRow{"PSE - IBM Pseg", FormatNumber(321), ".pse", own("imageconv.pse"), OptionsDialog::None, false},
    TargetRow{"PTIFF - Pyramid encoded TIFF", FormatNumber(177), ".tif", magick("PTIF"), OptionsDialog::Tiff, false},
    TargetRow{"RAS - SUN raster", FormatNumber(66), ".ras", magick("SUN"), OptionsDialog::None, false},
    TargetRow{"RGB - Silicon Graphics", FormatNumber(68), ".rgb", magick("SGI"), OptionsDialog::None, false},
    TargetRow{"RGB - Raw RGB", FormatNumber(96), ".rgb", magick("RGB"), OptionsDialog::None, false},
    TargetRow{"RLA - Wavefront RLA", FormatNumber(69), ".rla", unavailable("ImageMagick, the only reader of Wavefront RLA files here, refuses their classic layout as corrupt, so no file written could be checked"), OptionsDialog::None, false},
    TargetRow{"RLE - UTAH rle", FormatNumber(72), ".rle", program("pnmtorle"), OptionsDialog::None, false},
    TargetRow{"SCR - Z80 snapshot", FormatNumber(107), ".scr", own("misc.scr"), OptionsDialog::None, false},
    TargetRow{"SFF - Stuctured Fax File", FormatNumber(143), ".sff", own("imageconv.sff"), OptionsDialog::None, false},
    TargetRow{"SFI - SFimage", FormatNumber(160), ".sfi", own("imageconv.sfi"), OptionsDialog::None, false},
    TargetRow{"SGI - Iris RGB", FormatNumber(75), ".sgi", magick("SGI"), OptionsDialog::None, false},
    TargetRow{"SIR - Solitaire Image Recorder", FormatNumber(285), ".sir", own("imageconv.sir"), OptionsDialog::None, false},
    TargetRow{"SIT - Sinclair Spectrum", FormatNumber(118), ".sit", unavailable("the SIT snapshot's layout is not confirmed, and no program here reads such files to check one"), OptionsDialog::None, false},
    TargetRow{"SIX - DEC Sixel", FormatNumber(211), ".six", magick("SIXEL"), OptionsDialog::None, false},
    TargetRow{"SNA - Spectrum (JPP)", FormatNumber(111), ".sna", own("misc.sna"), OptionsDialog::None, false},
    TargetRow{"SP - Spectrum (VGASPEC)", FormatNumber(114), ".sp", own("misc.sp"), OptionsDialog::None, false},
    TargetRow{"SPR - Archimedes Sprite", FormatNumber(322), ".spr", own("gbm.spr"), OptionsDialog::None, false},
    TargetRow{"SPU - Atari Spectrum uncompressed", FormatNumber(104), ".spu", program("ppmtospu"), OptionsDialog::None, false},
    TargetRow{"STW - NeoPaint Stamp", FormatNumber(239), ".stw", own("imageconv.stw"), OptionsDialog::None, false},
    TargetRow{"SYS - Windows logo", FormatNumber(156), ".sys", magick("BMP3"), OptionsDialog::WindowsLogo, false},
    TargetRow{"SWF - Shockwave Flash", FormatNumber(697), ".swf", own("flash.swf"), OptionsDialog::Swf, true},
    TargetRow{"TBN - XBox media Player thumbnail", FormatNumber(4), ".tbn", magick("BMP3"), OptionsDialog::None, false},
    TargetRow{"TGA - Truevision TARGA", FormatNumber(80), ".tga", magick("TGA"), OptionsDialog::Targa, false},
    TargetRow{"TIF - TIFF Tagged Image File Format", FormatNumber(81), ".tif", magick("TIFF"), OptionsDialog::Tiff, true},
    TargetRow{"TXT - ASCII Art", FormatNumber(1), ".txt", own("text.ascii-art"), OptionsDialog::AsciiArt, false},
    TargetRow{"VBM - ACE-128/64", FormatNumber(140), ".vbm", own("imageconv.vbm"), OptionsDialog::None, false},
    TargetRow{"VCR - Vicar", FormatNumber(83), ".vcr", magick("VICAR"), OptionsDialog::None, false},
    TargetRow{"VDA - Video Display Adapter TARGA", FormatNumber(168), ".vda", magick("VDA"), OptionsDialog::None, false},
    TargetRow{"VGA - Paint", FormatNumber(82), ".vga", own("gbm.vga"), OptionsDialog::None, false},
    TargetRow{"VID - YUV 12C M-Motion Video frame", FormatNumber(84), ".vid", unavailable("M-Motion video frames: no public description of its layout is known here, and a file that no other program reads would be worse than a refusal"), OptionsDialog::None, false},
    TargetRow{"VIF - Khoros VIFF", FormatNumber(93), ".vif", magick("VIFF"), OptionsDialog::None, false},
    TargetRow{"VST - Vista TARGA", FormatNumber(170), ".vst", magick("VST"), OptionsDialog::None, false},
    TargetRow{"WBMP - Wireless Bitmap (level 0)", FormatNumber(260), ".wbmp", magick("WBMP"), OptionsDialog::None, false},
    TargetRow{"WLM - CompW", FormatNumber(724), ".wlm", unavailable("CompW pictures: no public description of its layout is known here, and a file that no other program reads would be worse than a refusal"), OptionsDialog::None, false},
    TargetRow{"WRL - VRML-2", FormatNumber(150), ".wrl", own("imageconv.wrl"), OptionsDialog::None, false},
    TargetRow{"XBM - X Bitmap", FormatNumber(86), ".xbm", magick("XBM"), OptionsDialog::None, false},
    TargetRow{"XCF - GIMP native format", FormatNumber(426), ".xcf", own("gimp.xcf"), OptionsDialog::None, false},
    TargetRow{"XPM - X Pixmap", FormatNumber(87), ".xpm", magick("XPM"), OptionsDialog::None, false},
    TargetRow{"XWD - X window", FormatNumber(88), ".xwd", own("imageconv.xwd"), OptionsDialog::None, false},
    TargetRow{"YUV - Abekas YUV", FormatNumber(130), ".yuv", program("ppmtoyuv"), OptionsDialog::None, false},
    TargetRow{"YUV - CCIR 601:4:1:1", FormatNumber(89), ".yuv", magick("YUV"), OptionsDialog::None, false},
    TargetRow{"YUV - 4:2:2", FormatNumber(726), ".yuv", magick("UYVY"), OptionsDialog::None, false},
    TargetRow{"Z80 - Zx80 Snapshot", FormatNumber(113), ".z80", own("misc.z80"), OptionsDialog::None, false},
    TargetRow{"ZX - Commodore Amiga", FormatNumber(116), ".zx", unavailable("the ZX snapshot's layout is not confirmed, and no program here reads such files to check one"), OptionsDialog::None, false},
};

const std::array textTargets{
    TargetRow{"PDF - Portable Document", FormatNumber(191), ".pdf", own("text.pdf"), OptionsDialog::Pdf, false},
    TargetRow{"92T - TI92 txt", FormatNumber(191), ".92t", own("text.ti92"), OptionsDialog::None, false},
    TargetRow{"TXT - Macintosh format", FormatNumber(191), ".txt", own("text.mac"), OptionsDialog::None, false},
    TargetRow{"TXT - MS-Dos format", FormatNumber(191), ".txt", own("text.dos"), OptionsDialog::None, false},
    TargetRow{"TXT - Unix format", FormatNumber(191), ".txt", own("text.unix"), OptionsDialog::None, false},
    TargetRow{"TXT - Vax format", FormatNumber(191), ".txt", own("text.vax"), OptionsDialog::None, false},
};
// clang-format on

} // namespace

// The four arrays have different lengths and are therefore different types; a span can stand for
// each of them and copies no rows. The arrays have static storage, so the span stays usable after
// the call and may be kept. No path returns an empty span, so there is no failure to test for.
// Asking again for the same category gives the same rows in the same order, which is what lets an
// index taken from this list be passed to targetRow later.
std::span<const TargetRow> targetRows(Category category)
{
    // There is no default label, so a compiler that checks switches over enums can point out a
    // Category value without a case. At run time such a value would leave the switch and get the
    // image rows.
    switch (category) {
    // Numbers have to be read within their category: 4 is AIFF in this table but BMP in the image
    // and video tables, so a number taken from one must not be looked up in another. They repeat
    // inside the audio table too, where MP3 and MPG both carry 25 and differ in extension, writer
    // and dialog.
    case Category::Audio:
        return audioTargets;
    // Video needs its own case although many of its formats are also image formats. JPG has the
    // same number and writer in both tables, yet a Jpeg dialog under images and none here, and the
    // PS rows differ in dialog and in their last flag. The .m2v target stands in this table alone,
    // so it would be lost if video fell through to the image rows.
    case Category::Video:
        return videoTargets;
    // If text fell through to the image rows, its line-end formats would vanish, and the one .txt
    // row left would be the ASCII-art one with the writer text.ascii-art.
    case Category::Text:
        return textTargets;
    // Images and Resources share one table, so index 0 is the 2BP row for both, and the row
    // pointers obtained under either are equal. A row alone therefore cannot tell which of the two
    // it was asked for under; the category has to travel beside it, as it does in TargetRequest.
    case Category::Images:
    case Category::Resources:
        // Leaves the switch instead of returning, so that these two categories and any value
        // without a case end at the same return.
        break;
    }
    // Standing outside the switch, this return gives the function a value on every path. The image
    // table is by far the longest, so an index that is out of range elsewhere can be valid here:
    // 20 is past the end for video, which has rows 0 to 14, but names a row for images.
    return imageTargets;
}

// Turns a position in the list from targetRows into the row itself, counting from 0. The category
// must be the one the position was taken from: index 2 is AIFF under audio, GIF under video, ATK
// under images and the Macintosh TXT under text, and a mix-up that stays in range goes unnoticed.
// Null means that there is no such row, so callers have to test for it before reading a field;
// targetRoute accepts a null row and then decides without one. Inserting a row shifts the index of
// each row after it, so an index is a poor thing to store for long.
const TargetRow* targetRow(Category category, int index)
{
    // Going through targetRows keeps the choice of table in one place, and the size checked below
    // is that of the very table the pointer comes from. Choosing the table a second time here
    // would let the two functions disagree once a category gets a table of its own.
    const auto rows = targetRows(category);
    // Indexing a span past its end is undefined behaviour, and this test is what keeps a wrong
    // index from reaching it. The sign is tested first because index is signed while size() is
    // unsigned, so the comparison with the size only sees values from 0 up. For text, which has
    // six rows, 5 gives the Vax row, while 6 and -1 give null. Should a table ever be empty, index
    // 0 would give null as well, since 0 >= 0 holds.
    if (index < 0 || size_t(index) >= rows.size())
        return nullptr;
    // This is the address of the element in the constant table, not of anything inside the local
    // span, so it stays valid after rows goes out of scope. The same category and index give the
    // same address each time, so comparing two pointers shows whether they mean the same row,
    // which comparing numbers or extensions cannot, as both repeat. The caller must not free it,
    // and a TargetRequest can hold it without copying the row.
    return &rows[size_t(index)];
}

} // namespace zel::core
