#include "effects/catalogue/Layout.h"

#include <vector>

namespace zel::effects {

namespace {

using L = Layout;

LayoutSpec one(L layout, std::string_view keyword, std::string_view label, bool readout = true)
{
    return {layout, keyword, {label, "", "", ""}, {true, false, false, false},
        {readout, false, false, false}};
}

LayoutSpec two(L layout, std::string_view keyword, std::string_view first, std::string_view second)
{
    return {layout, keyword, {first, second, "", ""}, {true, true, false, false},
        {true, true, false, false}};
}

LayoutSpec three(L layout, std::string_view keyword, std::string_view first,
    std::string_view second, std::string_view third)
{
    return {layout, keyword, {first, second, third, ""}, {true, true, true, false},
        {true, true, true, false}};
}

std::vector<LayoutSpec> makeLayouts()
{
    std::vector<LayoutSpec> specs{
        {L::None, "", {}, {}, {}},
        one(L::Golden, "golden", "程度:"),
        one(L::Cycle, "cycle", "程度:"),
        one(L::Darken, "darken", "程度:"),
        one(L::Gamma, "gamma", "程度:"),
        one(L::Lighten, "lighten", "程度:"),
        one(L::FourCorners, "fourcorners", "角落:"),
        one(L::Dilate, "dilate", "范围:"),
        one(L::Erode, "erode", "范围:"),
        one(L::Gaussian3x3, "gaussian3x3", "范围:"),
        one(L::Jitter, "jitter", "范围:"),
        one(L::RadialBlur, "radialblur", "角度:"),
        one(L::Spread, "spread", "范围:"),
        one(L::Swirl, "swirl", "范围:"),
        one(L::Threshold, "threshold", "值:"),
        one(L::Posterize, "posterize", "值:"),
        one(L::Median, "median", "范围:", false),
        one(L::Oil, "oil", "范围:", false),
        one(L::ReduceNoise, "reducenoise", "范围:", false),
        one(L::Explode, "explode", "", false),
        one(L::Edge, "edge", "", false),
        one(L::Implode, "implode", "", false),
        two(L::Charcoal, "charcoal", "系数:", "宽度:"),
        two(L::ColorizeHsl, "colorizehsl", "色调:", "饱和度:"),
        two(L::FindEdges, "findedges", "强度:", "滚边宽度:"),
        two(L::Roll, "roll", "横向:", "纵向:"),
        two(L::Emboss, "emboss", "范围:", "Sigma:"),
        two(L::GaussianBlur, "gaussianblur", "范围:", "Sigma:"),
        two(L::Sharpen, "sharpen", "范围:", "Sigma:"),
        two(L::NormalBlur, "normalblur", "范围:", "Sigma:"),
        two(L::AdvancedBlur, "advancedblur", "范围:", "敏感性:"),
        two(L::MotionBlurEx, "motionblurex", "角度:", "距离:"),
        two(L::Raise, "raise", "宽度:", "高度:"),
        two(L::Sink, "sink", "宽度:", "高度:"),
        two(L::Segment, "segment", "群:", "平滑:"),
        two(L::Shade, "shade", "方位角:", "上升:"),
        two(L::Shuffle, "shuffle", "振幅:", "频率:"),
        two(L::SmoothOil, "smoothoil", "刷子大小:", "平滑:"),
        two(L::UnsharpMask, "unsharpmask", "范围:", "深度:"),
        two(L::BorderButtonize, "borderbuttonize", "边框宽度:", "边框高度:"),
        three(L::ColorizeRgb, "colorizergb", "红:", "绿:", "蓝:"),
        three(L::Modulate, "modulate", "亮度:", "饱和度:", "色调:"),
        three(L::MotionBlur, "motionblur", "范围:", "Sigma:", "角度:"),
        three(L::RainDrop, "raindrop", "水滴大小:", "数量:", "系数:"),
    };
    LayoutSpec coloured = one(L::ColouredFilter, "coloredfilter", "混合:");
    coloured.singleSwatch = true;
    specs.push_back(coloured);
    LayoutSpec frame
        = three(L::BorderFrame, "borderframe", "画框宽度:", "内斜面宽度:", "外斜面宽度:");
    frame.colour1 = "画框颜色:";
    specs.push_back(frame);
    LayoutSpec simple = two(L::BorderSimple, "bordersimple", "宽度:", "溶解:");
    simple.colour1 = "边框颜色:";
    specs.push_back(simple);
    LayoutSpec tint = one(L::Tint, "tint", "值:");
    tint.colour1 = "颜色:";
    specs.push_back(tint);
    LayoutSpec points = one(L::RandomicalPoints, "randomicalpoints", "点:");
    points.colour1 = "点色:";
    specs.push_back(points);
    LayoutSpec shear = two(L::Shear, "shear", "X 轴:", "Y 轴:");
    shear.colour1 = "背景:";
    shear.shearDirection = true;
    specs.push_back(shear);
    LayoutSpec paper{L::NotePaper, "notepaper", {"敏感性:", "深度:", "木纹状:", "强度:"},
        {true, true, true, true}, {true, true, true, false}, "前景色:", "背景色:"};
    specs.push_back(paper);
    LayoutSpec bilevel = one(L::Bilevel, "bilevel", "程度:");
    bilevel.labels[1] = "通道:";
    bilevel.channelList = true;
    specs.push_back(bilevel);
    LayoutSpec backdrop{L::BackdropRemoval, "backdropremoval", {"", "排列:", "", ""},
        {false, true, false, false}, {false, true, false, false}};
    backdrop.swatchPair = true;
    specs.push_back(backdrop);
    LayoutSpec twoTone{L::TwoTone, "双调", {}, {}, {}};
    twoTone.swatchPair = true;
    specs.push_back(twoTone);
    LayoutSpec contrast{L::Contrast, "contrast", {}, {}, {}};
    contrast.stepButtons = true;
    specs.push_back(contrast);
    LayoutSpec normalize{L::Normalize, "normalize", {}, {}, {}};
    normalize.normalizeButton = true;
    specs.push_back(normalize);
    LayoutSpec profile{L::Profile, "profile", {}, {}, {}};
    profile.profileRow = true;
    specs.push_back(profile);
    return specs;
}

} // namespace

const LayoutSpec& layoutSpec(Layout layout)
{
    static const std::vector<LayoutSpec> specs = makeLayouts();
    for (const LayoutSpec& spec : specs)
        if (spec.layout == layout)
            return spec;
    return specs.front();
}

const std::array<std::string_view, 10>& channelNames()
{
    static const std::array<std::string_view, 10> names{
        "红色", "青色", "绿色", "品红色", "蓝色", "黄色", "Alpha", "黑色", "索引", "全部"};
    return names;
}

} // namespace zel::effects
