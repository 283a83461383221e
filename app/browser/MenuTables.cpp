#include "browser/MenuTables.h"

namespace zel::browser {

namespace {

using Kind = MenuEntry::Kind;

MenuEntry item(int id, const char* label, const char* icon = nullptr, const char* shortcut = "")
{
    return {Kind::Item, id, label, icon, shortcut, {}};
}

MenuEntry separator()
{
    return {Kind::Separator, 0, "", nullptr, "", {}};
}

MenuEntry submenu(const char* label, std::vector<MenuEntry> children, const char* icon = nullptr)
{
    return {Kind::Submenu, 0, label, icon, "", std::move(children)};
}

} // namespace

const std::vector<MenuBar>& mainMenu()
{
    static const std::vector<MenuBar> bar{
        {"&Zelmorand",
            {
                item(288, "打开已选择文件(&O)", "open", "Ctrl+O"),
                item(566, "打开方式(&P)..."),
                separator(),
                submenu("外壳(&S)",
                    {
                        item(524, "使用关联程序打开 (如果存在)(&O)"),
                        item(525, "打开方式(&O)..."),
                    }),
                submenu("发送到(&S)",
                    {
                        item(483, "FTP 传输(&F)", "email"),
                        item(282, "电子邮件(&E)", "email"),
                    }),
                separator(),
                item(459, "打印", "print"),
                item(579, "打印设置..."),
                separator(),
                item(784, "扫描...", "scan"),
                item(618, "选择源..."),
                separator(),
                item(106, "退出(&Q)", "exit", "Ctrl+Q"),
            }},
        {"文件(&F)",
            {
                item(593, "生成文件清单(&G)"),
                item(594, "复制文件位置"),
                item(620, "打印文件列表"),
                separator(),
                item(367, "复制到...", "copy-to"),
                item(281, "移动到...", "move-to"),
                item(284, "重命名...", "rename"),
                item(293, "批量重命名..."),
                separator(),
                item(290, "十六进制显示(&H)", "hex"),
                separator(),
                submenu("查找",
                    {
                        item(651, "在描述和元数据中查找"),
                        item(264, "在文件夹中查找(&F)", "find"),
                    },
                    "find"),
                separator(),
                item(1527, "转换已选择的文件(&C)", "convert", "F5"),
                separator(),
                {Kind::RecentFiles, 801, "最近使用的文件...", nullptr, "", {}},
            }},
        {"编辑(&E)",
            {
                item(528, "从剪贴板粘贴并保存(&P)", "edit-paste", "Ctrl+V"),
                separator(),
                item(565, "从剪贴板粘贴并启动编辑器(&L)", "open", "Ctrl+L"),
            }},
        {"图像(&I)",
            {
                item(615, "新建图像...", "new"),
                item(662, "新建图像文字..."),
                separator(),
                item(283, "属性", "properties", "Ctrl+P"),
                separator(),
                item(431, "全屏幕(&F)", "fullscreen"),
                separator(),
                submenu("墙纸(&W)",
                    {
                        item(527, "居中"),
                        item(526, "平铺"),
                        item(591, "适合桌面"),
                        item(592, "预览"),
                    },
                    "wallpaper"),
                separator(),
                item(522, "转换为 EXE(&X)"),
                separator(),
                item(656, "释放层"),
            }},
        {"格式(&F)",
            {
                item(301, "输入格式(&F)...", "options"),
                submenu("输出格式(&T)",
                    {
                        item(499, "&BMP"),
                        item(787, "&ECW"),
                        item(500, "&FPX"),
                        item(501, "&GIF"),
                        item(502, "&ICO"),
                        item(503, "&IFF"),
                        item(504, "&JP2"),
                        item(505, "&JPEG"),
                        item(632, "&JPM"),
                        item(507, "&MIF"),
                        item(508, "PD&F"),
                        item(509, "&PNG"),
                        item(510, "&PS"),
                        item(511, "&TGA"),
                        item(512, "&TIFF"),
                    },
                    "options"),
                separator(),
                item(260, "可用的格式"),
                item(1620, "插件信息"),
            }},
        {"察看(&V)",
            {
                item(513, "详细资料 (带网格)"),
                item(514, "详细资料 (无网格)"),
                separator(),
                item(515, "列表"),
                item(516, "小图标"),
                item(517, "大图标"),
                separator(),
                item(518, "Zelmorand 缩略图"),
                separator(),
                submenu("排列图标",
                    {
                        item(321, "按名称 (升序)"),
                        item(322, "按大小"),
                        item(323, "按日期"),
                        item(324, "按扩展名"),
                    }),
                separator(),
                item(482, "刷新", "refresh", "F4"),
            }},
        {"选择(&S)",
            {
                item(255, "添加文件夹", "add-folder", "Ctrl+F"),
                item(258, "添加文件夹及子文件夹", "add-tree", "Ctrl+C"),
                separator(),
                item(256, "全部不选择(&A)", "deselect", "Ctrl+U"),
            }},
        {"网络(&W)",
            {
                item(490, "创建联系字条"),
                separator(),
                item(587, "下载图像..."),
                item(659, "创建 IE 动画 logo..."),
            }},
        {"相册(&B)",
            {
                item(562, "创建 PDF 相册...", "pdf"),
                separator(),
                item(625, "创建 HTA 相册...", "web"),
                item(561, "创建网页相册...", "web"),
            }},
        {"其他(&M)",
            {
                item(108, "设置", "settings"),
                separator(),
                item(268, "启动“记事本”"),
                item(261, "启动浏览器(&X)"),
                separator(),
                item(531, "显示已安装的系统滤镜"),
                separator(),
                item(550, "刻录 CD(&R)", "cd"),
                separator(),
                item(788, "创建全景"),
                item(558, "放映幻灯片"),
                separator(),
                submenu("工具栏",
                    {
                        item(294, "大图标(&B)"),
                        item(295, "小图标(&S)"),
                        item(302, "无工具栏(&N)"),
                    }),
            }},
        {"帮助(&H)",
            {
                item(113, "帮助主题", "help", "F1"),
                separator(),
                item(257, "Zelmorand 在线(&Z)", "web"),
                separator(),
                item(626, "有啥新鲜的?"),
                separator(),
                item(105, "关于(&A)...", "about"),
            }},
    };
    return bar;
}

const std::vector<MenuEntry>& imageContextMenu()
{
    static const std::vector<MenuEntry> menu{
        item(288, "打开(&O)", "open"),
        item(566, "打开方式(&O)..."),
        separator(),
        item(1527, "转换(&C)", "convert"),
        separator(),
        item(285, "添加到列表"),
        item(586, "全部选择"),
        separator(),
        item(291, "描述(&D)", "properties"),
        item(283, "属性(&P)", "about"),
        item(431, "全屏幕(&F)"),
        separator(),
        item(432, "复制到剪贴板(&C)"),
        submenu("墙纸(&W)",
            {
                item(527, "居中"),
                item(526, "平铺"),
                item(591, "适合桌面"),
                item(592, "预览"),
            }),
        separator(),
        item(549, "压缩(&Z)", "zip"),
        item(459, "打印(&P)", "print"),
        separator(),
        item(282, "电子邮件(&E)", "email"),
        item(483, "FTP 传输(&F)", "email"),
        separator(),
        item(290, "十六进制显示(&H)"),
        item(548, "渐变(&M)"),
        separator(),
        item(367, "复制到..."),
        item(281, "移动到(&M)..."),
        item(284, "重命名..."),
        item(293, "批量重命名(&R)...", "rename"),
        separator(),
        item(289, "删除(&D)", "delete"),
        item(593, "制作列表(&M)"),
    };
    return menu;
}

const std::vector<MenuEntry>& plainImageContextMenu()
{
    static const std::vector<MenuEntry> menu{
        item(566, "打开方式(&O)..."),
        separator(),
        item(285, "添加到列表(&A)"),
        item(586, "全部选择"),
        separator(),
        item(283, "信息(&I)"),
        separator(),
        item(432, "复制到剪贴板(&C)"),
        submenu("设置为墙纸",
            {
                item(527, "居中"),
                item(526, "平铺"),
            }),
        separator(),
        item(282, "通过电子邮件发送(&E)"),
        item(290, "十六进制方式显示(&H)"),
        separator(),
        item(367, "复制到..."),
        item(281, "移动到..."),
        item(284, "重命名..."),
        item(293, "批量重命名..."),
        separator(),
        item(289, "删除(&D)"),
        separator(),
        item(593, "制作文件列表"),
    };
    return menu;
}

const std::vector<MenuEntry>& audioContextMenu()
{
    static const std::vector<MenuEntry> menu{
        item(286, "播放(&P)"),
        item(566, "播放器..."),
        separator(),
        item(285, "添加到列表(&A)"),
        item(586, "全部选择"),
        separator(),
        item(291, "描述(&D)"),
        separator(),
        item(282, "通过电子邮件发送(&E)"),
        item(290, "十六进制方式显示(&H)"),
        separator(),
        item(367, "复制到..."),
        item(281, "移动到..."),
        item(284, "重命名..."),
        item(293, "批量重命名..."),
        separator(),
        item(289, "删除(&D)"),
    };
    return menu;
}

const std::vector<MenuEntry>& textContextMenu()
{
    static const std::vector<MenuEntry> menu{
        item(285, "添加到列表(&A)"),
        item(586, "全部选择"),
        separator(),
        item(291, "描述(&D)"),
        separator(),
        item(282, "通过电子邮件发送(&E)"),
        item(290, "十六进制方式显示(&H)"),
        separator(),
        item(367, "复制到..."),
        item(281, "移动到..."),
        item(284, "重命名..."),
        item(293, "批量重命名..."),
        separator(),
        item(289, "删除(&D)"),
    };
    return menu;
}

const std::vector<MenuEntry>& videoContextMenu()
{
    static const std::vector<MenuEntry> menu{
        item(287, "播放(&P)"),
        item(566, "播放器(&W)..."),
        separator(),
        item(291, "描述(&D)"),
        separator(),
        item(282, "通过电子邮件发送(&E)"),
        item(290, "十六进制显示(&H)"),
        separator(),
        item(367, "复制到..."),
        item(281, "移动到..."),
        item(284, "重命名..."),
        item(293, "批量重命名..."),
        separator(),
        item(289, "删除(&D)"),
        separator(),
        item(298, "创建 Asx"),
    };
    return menu;
}

const std::vector<MenuEntry>& selectionContextMenu()
{
    static const std::vector<MenuEntry> menu{
        item(559, "从选择的列表中删除(&R)", "deselect"),
        separator(),
        item(256, "全部删除(&R)", "remove-all"),
    };
    return menu;
}

const std::vector<ToolButton>& largeToolbar()
{
    static const std::vector<ToolButton> buttons{
        {288, "打开", "open", "打开已选择的文件"},
        {654, "浏览", "browse", "显示文件夹", true},
        {611, "目录册", "catalogue", "显示目录册", true},
        {567, "收藏", "favourites", "收藏夹", false, true},
        {},
        {108, "设置", "settings", "其他设置"},
        {532, "音频", "audio", "音频设置"},
        {},
        {615, "新建", "new", "创建一个新的图像"},
        {553, "滤镜", "filters", "选择要应用的滤镜", false, true},
        {264, "查找", "find", "在磁盘上查找文件"},
        {},
        {616, "捕获", "capture", "屏幕捕获"},
        {785, "扫描", "scan", "从 TWAIN 源获取", false, true},
        {},
        {113, "帮助", "help", "帮助", false, true},
        {106, "关闭", "close", "退出 Zelmorand"},
    };
    return buttons;
}

const std::vector<ToolButton>& smallToolbar()
{
    static const std::vector<ToolButton> buttons{
        {288, "", "open", "打开已选择的文件"},
        {654, "", "browse", "显示文件夹", true},
        {611, "", "catalogue", "显示目录册", true},
        {408, "", "save", "保存设置", false, true},
        {567, "", "favourites", "收藏夹", false, true},
        {},
        {108, "", "settings", "其他设置"},
        {532, "", "audio", "音频设置"},
        {290, "", "hex", "以十六进制方式显示文件"},
        {},
        {255, "", "add-folder", "选择当前文件夹中的所有文件"},
        {258, "", "add-tree", "选择当前文件夹及其所有子文件夹中的所有文件"},
        {559, "", "deselect", "取消选择"},
        {256, "", "remove-all", "取消所有选择"},
        {},
        {486, "", "picture", "更改文件列表显示类型", false, true},
        {},
        {615, "", "new", "创建一个新的图像"},
        {},
        {552, "", "filters", "将滤镜应用于选择的文件", true},
        {553, "", "options", "选择要应用的滤镜", false, true},
        {},
        {264, "", "find", "在磁盘上查找文件"},
        {},
        {368, "", "copy-to", "复制/移动/重命名选择的文件", false, true},
        {},
        {616, "", "capture", "屏幕捕获"},
        {785, "", "scan", "从 TWAIN 源获取", false, true},
        {},
        {113, "", "help", "Zelmorand 帮助", false, true},
        {106, "", "close", "退出 Zelmorand"},
    };
    return buttons;
}

} // namespace zel::browser
