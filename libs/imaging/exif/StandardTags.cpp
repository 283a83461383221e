// The standard EXIF and GPS tag tables and their value names. The misspelt names are those that
// stored files and scripts already know.
#include "imaging/exif/ExifTags.h"

namespace zel::exif {

namespace {

// Each of these value tables ends in a row with value -1. valueName stops there at the latest, so
// that row has to stay last, and its text is the answer for a code the table lacks. Compression 7,
// for example, passes the rows 1 and 6 and comes back as "Unknown".
const ValueName valuesV1[] = {
    {1, "Uncompressed"},
    {6, "JPEG Compression (Thumbnail)"},
    {-1, "Unknown"},
};

// Codes 0 and 1, which TIFF uses for greyscale pictures, have no row here and so read "Unknown".
const ValueName valuesV2[] = {
    {2, "RGB"},
    {6, "YCbCr"},
    {-1, "Unknown"},
};

// The first part of a text says where row 0 of the stored picture lies, the second where column 0
// lies. For 6, row 0 is the right-hand side and column 0 the top, so the picture is shown upright
// after a quarter turn clockwise. Codes 5 to 8 swap width and height.
const ValueName valuesV3[] = {
    {1, "Top, Left-Hand"},
    {2, "Top, Right-Hand"},
    {3, "Bottom, Right-Hand"},
    {4, "Bottom, Left-Hand"},
    {5, "Left-Hand, Top"},
    {6, "Right-Hand, Top"},
    {7, "Right-Hand, Bottom"},
    {8, "Left-Hand, Bottom"},
    {-1, "Unknown"},
};

// Chunky keeps the components of one pixel side by side (RGBRGB); planar stores each component as
// a plane of its own.
const ValueName valuesV4[] = {
    {1, "Chunky Format"},
    {2, "Planar Format"},
    {-1, "Unknown"},
};

// Shared by ResolutionUnit and FocalPlaneResolutionUnit, so an edit here changes how both tags
// read.
const ValueName valuesV5[] = {
    {2, "Inch"},
    {3, "cm"},
    {-1, ""},
};

// YCbCrSubSampling holds two numbers: EXIF writes 2, 1 for 4:2:2 and 2, 2 for 4:2:0. The keys
// therefore match the second number of the pair; looking up the first would name 4:2:0 in both
// cases.
const ValueName valuesV6[] = {
    {1, "YCbCr4:2:2 (1)"},
    {2, "YCbCr4:2:0 (2)"},
    {-1, "Unknown"},
};

// The digit in brackets is part of the text that valueName returns, so a comparison has to use
// "Centered (1)" and not "Centered".
const ValueName valuesV7[] = {
    {1, "Centered (1)"},
    {2, "Co-Sited (2)"},
    {-1, "Unknown"},
};

// Code 0 is a value a file can hold and stays distinct from an unlisted code: 0 gives "Not
// Defined", 9 gives "Unknown".
const ValueName valuesV8[] = {
    {0, "Not Defined"},
    {1, "Manual"},
    {2, "Normal Program"},
    {3, "Aperture Priority"},
    {4, "Shutter Priority"},
    {5, "Creative"},
    {6, "Action"},
    {7, "Portrait Mode"},
    {8, "Landscape Mode"},
    {-1, "Unknown"},
};

// Names one component, while ComponentsConfiguration holds four of them. valueName takes one
// number, so the four bytes need a lookup each: 1, 2, 3, 0 reads Y, Cb, Cr, Does Not Exist.
const ValueName valuesV9[] = {
    {0, "Does Not Exist"},
    {1, "Y"},
    {2, "Cb"},
    {3, "Cr"},
    {4, "R"},
    {5, "G"},
    {6, "B"},
    {-1, "Unknown"},
};

// Code 0 and an unlisted code give the same text, so the text alone does not tell which of them
// was stored. 255 is an ordinary code with a row of its own.
const ValueName valuesV10[] = {
    {0, "Unknown"},
    {1, "Average"},
    {2, "Center Weighted Average"},
    {3, "Spot"},
    {4, "Multi Spot"},
    {5, "Pattern"},
    {6, "Partial"},
    {255, "Other"},
    {-1, "Unknown"},
};

// The codes have gaps (5 to 8, 16, 25 to 254), so the place of a row is not its code and the table
// has to be searched rather than indexed.
const ValueName valuesV11[] = {
    {0, "Unknown"},
    {1, "Daylight"},
    {2, "Fluorescent"},
    {3, "Tungsten"},
    {4, "Flash"},
    {9, "Fine Weather"},
    {10, "Cloudy Weather"},
    {11, "Shade"},
    {12, "Daylight Fluorescent"},
    {13, "Day White Fluorescent"},
    {14, "Cool White Fluorescent"},
    {15, "White Fluorescent"},
    {17, "Standard Light A"},
    {18, "Standard Light B"},
    {19, "Standard Light C"},
    {20, "D55"},
    {21, "D65"},
    {22, "D75"},
    {23, "D50"},
    {24, "ISO Studio Tungsten"},
    {255, "Other"},
    {-1, "Unknown"},
};

// 65535 has the same low 16 bits as the -1 of the last row. It is still found, because its row
// comes first and -1 is recognised at full width.
const ValueName valuesV12[] = {
    {1, "sRGB"},
    {65535, "Uncalibrated"},
    {-1, "Unknown"},
};

// There is no row for 6: a search for it passes 5, 7 and 8 and ends at "Unknown".
const ValueName valuesV13[] = {
    {1, "Not Defined"},
    {2, "One-Chip Color Area"},
    {3, "Two-Chip Color Area"},
    {4, "Three-Chip Color Area"},
    {5, "Color Sequential Area"},
    {7, "Trilinear"},
    {8, "Color Sequential Linear"},
    {-1, "Unknown"},
};

const ValueName valuesV14[] = {
    {1, "Directly Photographed"},
    {-1, "Unknown"},
};

const ValueName valuesV15[] = {
    {0, "Normal"},
    {1, "Custom"},
    {-1, "Unknown"},
};

// White balance has a table of its own because its codes stop at 1: 2 means "Auto Bracket" for
// ExposureMode but is "Unknown" for WhiteBalance.
const ValueName valuesV16[] = {
    {0, "Auto"},
    {1, "Manual"},
    {2, "Auto Bracket"},
    {-1, "Unknown"},
};

const ValueName valuesV17[] = {
    {0, "Auto"},
    {1, "Manual"},
    {-1, "Unknown"},
};

const ValueName valuesV18[] = {
    {0, "Standard"},
    {1, "Landscape"},
    {2, "Portrait"},
    {3, "Night Scene"},
    {-1, "Unknown"},
};

// Codes 1 and 2 raise the gain while 3 and 4 lower it, so comparing the numbers does not compare
// the gain.
const ValueName valuesV19[] = {
    {0, "None"},
    {1, "Low Gain Up"},
    {2, "High Gain Up"},
    {3, "Low Gain Down"},
    {4, "High Gain Down"},
    {-1, "Unknown"},
};

// Serves both Contrast and Sharpness. Saturation needs the next table, since its codes 1 and 2
// read "Low" and "High" instead of "Soft" and "Hard".
const ValueName valuesV20[] = {
    {0, "Normal"},
    {1, "Soft"},
    {2, "Hard"},
    {-1, "Unknown"},
};

const ValueName valuesV21[] = {
    {0, "Normal"},
    {1, "Low"},
    {2, "High"},
    {-1, "Unknown"},
};

// EXIF also defines 0 as unknown. It needs no row, because the last one already gives that text.
const ValueName valuesV22[] = {
    {1, "Macro"},
    {2, "Close View"},
    {3, "Distant View"},
    {-1, "Unknown"},
};

// The keys are ASCII codes, since GPSStatus is stored as a letter: 65 is A and 86 is V. The caller
// has to pass the character's code to valueName.
const ValueName valuesV23[] = {
    {65, "Measurement In Progress"},
    {86, "Measurement Interoperability"},
    {-1, "Unknown"},
};

// Keyed by the ASCII codes of the letters K (75), M (77) and N (78).
const ValueName valuesV24[] = {
    {75, "km/h"},
    {77, "mph"},
    {78, "knots"},
    {-1, ""},
};

// Keyed by the letters M (77) and T (84), and shared by the references for track, image direction
// and destination bearing.
const ValueName valuesV25[] = {
    {77, "Magnetic North"},
    {84, "True North"},
    {-1, "Unknown"},
};

// Kept apart from the speed table because the same letters name other units here: K is "km" for a
// distance and "km/h" for a speed.
const ValueName valuesV26[] = {
    {75, "km"},
    {77, "mi"},
    {78, "knots"},
    {-1, ""},
};

const ValueName valuesV27[] = {
    {0, "No Correction"},
    {1, "Correction Applied"},
    {-1, "Unknown"},
};

// No tag row points here: the FileSource row carries nullptr, and the table is reached through
// fileSourceNames.
const ValueName valuesV28[] = {
    {0, "Other"},
    {1, "Scanner (Transparent)"},
    {2, "Scanner (Reflex)"},
    {3, "Digital Still Camera"},
    {-1, "Unknown"},
};

// The codes are sums of bits: 1 for a fired flash, 4 or 6 for the return light, 8, 16 or 24 for
// the mode, 32 for no flash function and 64 for red-eye reduction. So 93 is 64 + 24 + 4 + 1:
// red-eye, auto, return not detected, fired. Sums without a row, such as 8, read "Unknown".
const ValueName valuesV29[] = {
    {0, "No Flash"},
    {1, "Flash"},
    {5, "Flash, Return Not Detected"},
    {7, "Flash, Return Detected"},
    {9, "Flash, Compulsory"},
    {13, "Flash, Compulsory, Return Not Detected"},
    {15, "Flash, Compulsory, Return Detected"},
    {16, "No Flash, Compulsory"},
    {24, "No Flash, Auto"},
    {25, "Flash, Auto"},
    {29, "Flash, Auto, Return Not Detected"},
    {31, "Flash, Auto, Return Detected"},
    {32, "No Flash Function"},
    {65, "Flash, Red-Eye Reduce"},
    {69, "Flash, Red-Eye Reduce, Return Not Detected"},
    {71, "Flash, Red-Eye Reduce, Return Detected"},
    {73, "Flash, Compulsory, Red-Eye Reduce"},
    {77, "Flash, Compulsory, Red-Eye Reduce, Return Not Detected"},
    {79, "Flash, Compulsory, Red-Eye Reduce, Return Detected"},
    {89, "Flash, Auto, Red-Eye Reduce"},
    {93, "Flash, Auto, Red-Eye Reduce, Return Not Detected"},
    {95, "Flash, Auto, Red-Eye Reduce, Return Detected"},
    {-1, "Unknown"},
};

// The second column follows the EXIF type codes (2 ASCII, 3 SHORT, 4 LONG, 5 RATIONAL, 7
// UNDEFINED, 10 SRATIONAL) and the third the number of components. ASCII counts include the
// closing NUL, so DateTime has 19 characters + 1 = 20. ImageWidth, which EXIF allows as SHORT or
// LONG, carries type 0. Names and descriptions are not unique: CFAPattern stands at 0x828E and
// 0xA302, and "Image Width" at 0x0100 and 0xA002, so the tag number is the key. The 0xFFFF row
// ends the table and must stay last.
const TagRow standardTagsRows[] = {
    {0x0100, 0, 1, 0x4, "ImageWidth", "Image Width", nullptr},
    {0x0101, 0, 1, 0x4, "ImageLength", "Image Height", nullptr},
    {0x0102, 3, 3, 0x4, "BitsPerSample", "Number of Bits Per Component", nullptr},
    {0x0103, 3, 1, 0x4, "Compression", "Compression Scheme", valuesV1},
    {0x0106, 3, 1, 0x4, "PhotometricInterpretation", "Pixel Composition", valuesV2},
    {0x010A, 0, 0, 0x1, "FillOrder", nullptr, nullptr},
    {0x010D, 0, 0, 0x1, "DocumentName", nullptr, nullptr},
    {0x010E, 2, 0, 0x1, "ImageDescription", "Title", nullptr},
    {0x010F, 2, 0, 0x2, "Make", "Equipment Make", nullptr},
    {0x0110, 2, 0, 0x2, "Model", "Camera Model", nullptr},
    {0x0111, 0, 0, 0x8, "StripOffsets", "Image Data Location", nullptr},
    {0x0112, 3, 1, 0x4, "Orientation", "Image Orientation", valuesV3},
    {0x0115, 3, 1, 0x8, "SamplesPerPixel", "Number of Components", nullptr},
    {0x0116, 0, 1, 0x8, "RowsPerStrip", "Number of Rows Per Strip", nullptr},
    {0x0117, 0, 0, 0x8, "StripByteCounts", "Bytes per Compressed Strip", nullptr},
    {0x011A, 5, 1, 0x4, "XResolution", "Horizontal Resolution", nullptr},
    {0x011B, 5, 1, 0x4, "YResolution", "Vertical Resolution", nullptr},
    {0x011C, 3, 1, 0x4, "PlanarConfiguration", "Image Data Arrangement", valuesV4},
    {0x0128, 3, 1, 0x8, "ResolutionUnit", "Resolution Unit", valuesV5},
    {0x012D, 3, 0, 0x8, "TransferFunction", "Transfer Function", nullptr},
    {0x0131, 2, 0, 0x2, "Software", "Camera Software", nullptr},
    {0x0132, 2, 20, 0x4, "DateTime", "Image Created", nullptr},
    {0x013B, 2, 0, 0x2, "Artist", "Photographer", nullptr},
    {0x013E, 5, 2, 0x4, "WhitePoint", "White Point Chromaticity", nullptr},
    {0x013F, 5, 6, 0x8, "PrimaryChromaticities", "Chromaticities of Primary Colors", nullptr},
    {0x0156, 0, 0, 0x1, "TransferRange", nullptr, nullptr},
    {0x0200, 0, 0, 0x1, "JPEGProc", nullptr, nullptr},
    {0x0201, 4, 1, 0x8, "JPEGInterchangeFormat", "Offset to JPEG SOI", nullptr},
    {0x0202, 4, 1, 0x8, "JPEGInterchangeFormatLength", "Bytes of JPEG Data", nullptr},
    {0x0211, 5, 3, 0x8, "YCbCrCoefficients", "Color Space Xform Matrix Coeff's", nullptr},
    {0x0212, 3, 2, 0x8, "YCbCrSubSampling", "Chrominance Comp Samp Ratio", valuesV6},
    {0x0213, 3, 1, 0x8, "YCbCrPositioning", "Chrominance Comp Positioning", valuesV7},
    {0x0214, 5, 6, 0x8, "ReferenceBlackWhite", "Black and White Ref Point Values", nullptr},
    {0x828D, 0, 0, 0x1, "CFARepeatPatternDim", nullptr, nullptr},
    {0x828E, 0, 0, 0x1, "CFAPattern", nullptr, nullptr},
    {0x828F, 0, 0, 0x1, "BatteryLevel", nullptr, nullptr},
    {0x8298, 2, 0, 0x1, "Copyright", "Copyright", nullptr},
    {0x829A, 5, 1, 0x4, "ExposureTime", "Exposure Time", nullptr},
    {0x829D, 5, 1, 0x4, "FNumber", "F-Number", nullptr},
    {0x83BB, 0, 0, 0x1, "IPTC/NAA", nullptr, nullptr},
    {0x8769, 4, 1, 0x8, "ExifOffset", "Exif IFD Pointer", nullptr},
    {0x8773, 0, 0, 0x1, "InterColorProfile", nullptr, nullptr},
    {0x8822, 3, 1, 0x4, "ExposureProgram", "Exposure Program", valuesV8},
    {0x8824, 2, 0, 0x2, "SpectralSensitivity", "Spectral Sensitivity", nullptr},
    {0x8825, 4, 1, 0x1, "GPSInfo", "GPS Info IFD Pointer", nullptr},
    {0x8827, 3, 0, 0x4, "ISOSpeedRatings", "ISO Speed Rating", nullptr},
    {0x8828, 7, 0, 0x2, "OECF", "Opto-Electric Conversion Factor", nullptr},
    {0x9000, 7, 4, 0x8, "ExifVersion", "Exif Version", nullptr},
    {0x9003, 2, 20, 0x8, "DateTimeOriginal", "Image Generated", nullptr},
    {0x9004, 2, 20, 0x8, "DateTimeDigitized", "Image Digitized", nullptr},
    {0x9101, 7, 4, 0x8, "ComponentsConfiguration", "Components Configuration", valuesV9},
    {0x9102, 5, 1, 0x8, "CompressedBitsPerPixel", "Image Compression Mode", nullptr},
    {0x9201, 10, 1, 0x4, "ShutterSpeedValue", "Shutter Speed", nullptr},
    {0x9202, 5, 1, 0x4, "ApertureValue", "Lens Aperture", nullptr},
    {0x9203, 10, 1, 0x4, "BrightnessValue", "Brightness", nullptr},
    {0x9204, 10, 1, 0x4, "ExposureBiasValue", "Exposure Bias", nullptr},
    {0x9205, 5, 1, 0x10, "MaxApertureValue", "Maximum Lens Aperture", nullptr},
    {0x9206, 5, 1, 0x4, "SubjectDistance", "Subject Distance", nullptr},
    {0x9207, 3, 1, 0x4, "MeteringMode", "Metering Mode", valuesV10},
    {0x9208, 3, 1, 0x4, "LightSource", "Light Source", valuesV11},
    {0x9209, 3, 1, 0x4, "Flash", "Flash", nullptr},
    {0x920A, 5, 1, 0x4, "FocalLength", "Focal Length", nullptr},
    {0x9214, 3, 0, 0x8, "SubjectArea", "Subject Area", nullptr},
    {0x927C, 7, 0, 0x1, "MakerNote", "Manufacturer Notes", nullptr},
    {0x9286, 7, 0, 0x1, "UserComment", "Comment", nullptr},
    {0x9290, 2, 0, 0x4, "SubsecTime", "DateTime Second Fraction", nullptr},
    {0x9291, 2, 0, 0x4, "SubsecTimeOrginal", "DateTimeOriginal Second Fraction", nullptr},
    {0x9292, 2, 0, 0x4, "SubsecTimeDigitized", "DateTimeDigitized Second Fraction", nullptr},
    {0xA000, 7, 4, 0x1, "FlashPixVersion", "Supported FlashPix Version", nullptr},
    {0xA001, 3, 1, 0x4, "ColorSpace", "Color Space Information", valuesV12},
    {0xA002, 0, 1, 0x4, "PixelXDimension", "Image Width", nullptr},
    {0xA003, 0, 1, 0x4, "PixelYDimension", "Image Height", nullptr},
    {0xA004, 2, 13, 0x1, "RelatedSoundFile", "Related Audio File", nullptr},
    {0xA005, 4, 1, 0x1, "InteroperabilityOffset", "Interoperability IFD Pointer", nullptr},
    {0xA20B, 5, 1, 0x4, "FlashEnergy", "Flash Energy", nullptr},
    {0xA20C, 7, 0, 0x8, "SpatialFrequencyResponse", "Spatial Frequency Response", nullptr},
    {0xA20E, 5, 1, 0x8, "FocalPlaneXResolution", "Focal Plane Horiz Resolution", nullptr},
    {0xA20F, 5, 1, 0x8, "FocalPlaneYResolution", "Focal Plane Vert Resolution", nullptr},
    {0xA210, 3, 1, 0x8, "FocalPlaneResolutionUnit", "Focal Plane Res Unit", valuesV5},
    {0xA214, 3, 2, 0x8, "SubjectLocation", "Subject Location", nullptr},
    {0xA215, 5, 1, 0x4, "ExposureIndex", "Exposure Index", nullptr},
    {0xA217, 3, 1, 0x2, "SensingMethod", "Sensing Method", valuesV13},
    {0xA300, 7, 1, 0x8, "FileSource", "File Source", nullptr},
    {0xA301, 7, 1, 0x8, "SceneType", "Scene Type", valuesV14},
    {0xA302, 7, 0, 0x2, "CFAPattern", "Color Filter Array Pattern", nullptr},
    {0xA401, 3, 1, 0x4, "CustomRendered", "Rendering", valuesV15},
    {0xA402, 3, 1, 0x4, "ExposureMode", "Exposure Mode", valuesV16},
    {0xA403, 3, 1, 0x4, "WhiteBalance", "White Balance", valuesV17},
    {0xA404, 5, 1, 0x4, "DigitalZoomRatio", "Digital Zoom Ratio", nullptr},
    {0xA405, 3, 1, 0x10, "FocalLenIn35mmFilm", "Focal Length (35mm Equiv)", nullptr},
    {0xA406, 3, 1, 0x4, "SceneCaptureType", "Scene Capture Type", valuesV18},
    {0xA407, 3, 1, 0x4, "GainControl", "Gain Control", valuesV19},
    {0xA408, 3, 1, 0x4, "Contrast", "Contrast", valuesV20},
    {0xA409, 3, 1, 0x4, "Saturation", "Saturation", valuesV21},
    {0xA40A, 3, 1, 0x4, "Sharpness", "Sharpness", valuesV20},
    {0xA40B, 7, 0, 0x1, "DeviceSettingDescr", "Device Settings", nullptr},
    {0xA40C, 3, 1, 0x4, "SubjectDistRange", "Subject Distance Range", valuesV22},
    {0xA420, 2, 33, 0x4, "ImageUniqueID", "Unique Image ID", nullptr},
    {0xA500, 5, 1, 0x1, "GammaCoefficient", "Gamma Coefficient", nullptr},
    {0xFFFF, 0, 0, 0x1, "Unknown", nullptr, nullptr},
};

// GPS tags are numbered from 0 in a directory of their own, so they need a table apart from the
// standard one. Latitude and longitude are three rationals for degrees, minutes and seconds, and
// the sign is left to the Ref tag before them. The Ref tags of type 2 have a count of 2: one
// letter and its NUL. GPSDateStamp has 10 characters + 1 = 11.
const TagRow gpsTagsRows[] = {
    {0x0000, 1, 4, 0x8, "GPSVersionID", "GPS Info Version", nullptr},
    {0x0001, 2, 2, 0x8, "GPSLatitudeRef", "GPS Latitude Reference", nullptr},
    {0x0002, 5, 3, 0x4, "GPSLatitude", "GPS Latitude", nullptr},
    {0x0003, 2, 2, 0x8, "GPSLongitudeRef", "GPS Longitude Reference", nullptr},
    {0x0004, 5, 3, 0x4, "GPSLongitude", "GPS Longitude", nullptr},
    {0x0005, 1, 1, 0x8, "GPSAltitudeRef", "GPS Altitude Reference", nullptr},
    {0x0006, 5, 1, 0x4, "GPSAltitude", "GPS Altitude", nullptr},
    {0x0007, 5, 3, 0x4, "GPSTimeStamp", "GPS Time (UTC)", nullptr},
    {0x0008, 2, 0, 0x1, "GPSSatellites", "GPS Satellites", nullptr},
    {0x0009, 2, 2, 0x4, "GPSStatus", "GPS Status", valuesV23},
    {0x000A, 2, 2, 0x4, "GPSMeasureMode", "GPS Measurement Mode", nullptr},
    {0x000B, 5, 1, 0x1, "GPSDOP", "GPS Degree of Precision", nullptr},
    {0x000C, 2, 2, 0x8, "GPSSpeedRef", "GPS Speed Reference", valuesV24},
    {0x000D, 5, 1, 0x1, "GPSSpeed", "GPS Movement Speed", nullptr},
    {0x000E, 2, 2, 0x8, "GPSTrackRef", "GPS Direction Reference", valuesV25},
    {0x000F, 5, 1, 0x1, "GPSTrack", "GPS Movement Direction", nullptr},
    {0x0010, 2, 2, 0x8, "GPSImgDirectionRef", "GPS Image Direction Ref", valuesV25},
    {0x0011, 5, 1, 0x1, "GPSImgDirection", "GPS Image Direction", nullptr},
    {0x0012, 2, 0, 0x4, "GPSMapDatum", "GPS Geodetic Survey Data", nullptr},
    {0x0013, 2, 2, 0x8, "GPSDestLatitudeRef", "GPS Dest Latitude Ref", nullptr},
    {0x0014, 5, 3, 0x4, "GPSDestLatitude", "GPS Destination Latitude", nullptr},
    {0x0015, 2, 2, 0x8, "GPSDestLongitudeRef", "GPS Dest Longitude Ref", nullptr},
    {0x0016, 5, 3, 0x4, "GPSDestLongitude", "GPS Destination Longitude", nullptr},
    {0x0017, 2, 2, 0x8, "GPSDestBearingRef", "GPS Dest Bearing Ref", valuesV25},
    {0x0018, 5, 1, 0x1, "GPSDestBearing", "GPS Destination Direction", nullptr},
    {0x0019, 2, 2, 0x8, "GPSDestDistanceRef", "GPS Dest Distance Ref", valuesV26},
    {0x001A, 5, 1, 0x1, "GPSDestDistance", "GPS Destination Distance", nullptr},
    {0x001B, 7, 0, 0x4, "GPSProcessingMethod", "GPS Processing Method", nullptr},
    {0x001C, 7, 0, 0x4, "GPSAreaInformation", "GPS Area", nullptr},
    {0x001D, 2, 11, 0x4, "GPSDateStamp", "GPS Date (UTC)", nullptr},
    {0x001E, 3, 1, 0x4, "GPSDifferental", "GPS Differential Correction", valuesV27},
    {0xFFFF, 0, 0, 0x1, "Unknown", nullptr, nullptr},
};

} // namespace

// Walks the table from its start, so the first row with a given tag wins. A tag that is not listed
// yields the closing "Unknown" row instead of an error: 0x001F in the GPS table passes 0x001E and
// stops at 0xFFFF. The reference points into the caller's table and lives as long as that does.
const TagRow& findRow(const TagRow* table, uint16_t tag)
{
    const TagRow* row = table;
    // The second test is the only bound on the walk; a table without a 0xFFFF row would be read
    // past its end.
    while (row->tag != tag && row->tag != 0xFFFF)
        ++row;
    return *row;
}

// Needs a real table: many tag rows carry nullptr for their value names, and the pointer is read
// at once, so the caller has to test it first. The text is returned as a string of its own.
std::string valueName(const ValueName* table, uint32_t value)
{
    const ValueName* row = table;
    // The test for -1 comes first and ends the walk. Codes are then compared by their low 16 bits,
    // so bits above those are ignored: 0x00010001 finds the row for 1.
    while (row->value != -1 && static_cast<uint16_t>(row->value) != static_cast<uint16_t>(value))
        ++row;
    return row->text;
}

// The arrays above are private to this source, and these pointers lead to them. A pointer carries
// no length, which is why the tables need their closing rows.
const TagRow* const standardTags = standardTagsRows;
const TagRow* const gpsTags = gpsTagsRows;
// The two tables below are handed out by name, since the rows for FileSource and Flash have no
// value table attached.
const ValueName* const fileSourceNames = valuesV28;
const ValueName* const flashNames = valuesV29;

} // namespace zel::exif
