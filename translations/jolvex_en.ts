<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>关于 Jolvex</source>
        <translation>About Jolvex</translation>
    </message>
    <message>
        <source>%1 正式版</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>主页：</source>
        <translation>Home:</translation>
    </message>
    <message>
        <source>邮箱：</source>
        <translation>Mail:</translation>
    </message>
    <message>
        <source>ＱＱ：</source>
        <translation>QQ:</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AppController</name>
    <message>
        <source>Jolvex已有新的版本，您是否要升级更新？</source>
        <translation>A new version of Jolvex is available. Would you like to update?</translation>
    </message>
</context>
<context>
    <name>BarNotice</name>
    <message>
        <source>已复制到剪贴板，请按 Ctrl+V 粘贴。</source>
        <translation>Copied to the clipboard: press Ctrl+V to paste.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>用法：jolvex [选项]
启动表情工具条；再次启动时显示已运行的工具条。

选项：
  --show         显示已运行的工具条（没有运行时启动它）
  --hide         隐藏已运行的工具条
  --toggle       显示或隐藏已运行的工具条（没有运行时启动它）
  --quit         退出已运行的 Jolvex
  --search       打开搜索（没有运行时先启动 Jolvex）
  -h, --help     显示这段说明
  -v, --version  显示版本
</source>
        <translation>Usage: jolvex [OPTION]
Starts the emoticon bar; started again, shows the bar already running.

Options:
  --show         show the running bar (start it when none runs)
  --hide         hide the running bar
  --toggle       show or hide the running bar (start it when none runs)
  --quit         quit the running Jolvex
  --search       open the search (start Jolvex first when none runs)
  -h, --help     show this help
  -v, --version  show the version
</translation>
    </message>
    <message>
        <source>jolvex：不认识的选项“%1”。用 jolvex --help 查看用法。
</source>
        <translation>jolvex: unknown option &quot;%1&quot;. See jolvex --help for the usage.
</translation>
    </message>
    <message>
        <source>jolvex：多余的参数“%1”。用 jolvex --help 查看用法。
</source>
        <translation>jolvex: unexpected argument &quot;%1&quot;. See jolvex --help for the usage.
</translation>
    </message>
    <message>
        <source>jolvex：%1 不能同时使用。用 jolvex --help 查看用法。
</source>
        <translation>jolvex: %1 cannot be used together. See jolvex --help for the usage.
</translation>
    </message>
    <message>
        <source>、</source>
        <extracomment>What lists the options named in the message above.</extracomment>
        <translation> and </translation>
    </message>
</context>
<context>
    <name>CopyIn</name>
    <message>
        <source>图片</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>文本</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>图片 %1</source>
        <translation>Picture %1</translation>
    </message>
</context>
<context>
    <name>EntryMenu</name>
    <message>
        <source>重命名…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>移到回收站</source>
        <translation>Move to Trash</translation>
    </message>
    <message>
        <source>在文件夹中显示</source>
        <translation>Show in Folder</translation>
    </message>
    <message>
        <source>粘贴到此文件夹</source>
        <translation>Paste into This Folder</translation>
    </message>
    <message>
        <source>新建文件夹</source>
        <translation>New Folder</translation>
    </message>
</context>
<context>
    <name>ErrorText</name>
    <message>
        <source>%1 文件已损坏。</source>
        <translation>The %1 file is damaged.</translation>
    </message>
    <message>
        <source>没有图像</source>
        <translation>No picture</translation>
    </message>
    <message>
        <source>不支持压缩的 BMP 文件。</source>
        <translation>Compressed BMP files are not supported.</translation>
    </message>
    <message>
        <source>不支持的 BMP 像素深度。</source>
        <translation>This BMP pixel depth is not supported.</translation>
    </message>
    <message>
        <source>内存不足。</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>已取消。</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>图像的尺寸无效。</source>
        <translation>The picture has an invalid size.</translation>
    </message>
    <message>
        <source>图像太大（%1×%2）。</source>
        <translation>The picture is too large (%1×%2).</translation>
    </message>
    <message>
        <source>扫描次数超过 %1。</source>
        <translation>More than %1 scans.</translation>
    </message>
    <message>
        <source>不支持的图像格式。</source>
        <translation>This picture format is not supported.</translation>
    </message>
    <message>
        <source>无法读取文件。</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>无法写入文件 &quot;%1&quot;：那里是一个文件夹。</source>
        <translation>Cannot write the file &quot;%1&quot;: a folder is there.</translation>
    </message>
    <message>
        <source>无法写入文件 &quot;%1&quot;：文件是只读的。</source>
        <translation>Cannot write the file &quot;%1&quot;: the file is read-only.</translation>
    </message>
    <message>
        <source>无法写入文件 &quot;%1&quot;：文件夹是只读的。</source>
        <translation>Cannot write the file &quot;%1&quot;: the folder is read-only.</translation>
    </message>
    <message>
        <source>无法写入文件 &quot;%1&quot;：%2</source>
        <translation>Cannot write the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>无法读取文件 &quot;%1&quot;：%2</source>
        <translation>Cannot read the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>无法读取文件 &quot;%1&quot;：不是普通文件。</source>
        <translation>Cannot read the file &quot;%1&quot;: it is not a regular file.</translation>
    </message>
    <message>
        <source>找不到 &quot;%1&quot;。</source>
        <translation>&quot;%1&quot; was not found.</translation>
    </message>
    <message>
        <source>已将 &quot;%1&quot; 复制到 &quot;%2&quot;，但无法删除原来的文件。</source>
        <translation>&quot;%1&quot; was copied to &quot;%2&quot;, but the original file could not be removed.</translation>
    </message>
    <message>
        <source>无法移动 &quot;%1&quot;。</source>
        <translation>Cannot move &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>无法移动 &quot;%1&quot;：没有可用的名称。</source>
        <translation>Cannot move &quot;%1&quot;: no free name is left.</translation>
    </message>
    <message>
        <source>这个文件夹里已经有名为 &quot;%1&quot; 的项目。</source>
        <translation>This folder already has an item named &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1 文件无法解码：%2</source>
        <translation>The %1 file cannot be decoded: %2</translation>
    </message>
    <message>
        <source>未知错误。</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>名称不能为空，不能是“.”或“..”，也不能含有“/”。</source>
        <translation>A name cannot be empty, &quot;.&quot; or &quot;..&quot;, and cannot contain &quot;/&quot;.</translation>
    </message>
    <message>
        <source>名称不能以“.”开头：这样的项目不会显示。</source>
        <translation>A name cannot start with &quot;.&quot;: such items are not shown.</translation>
    </message>
    <message>
        <source>名称不能是“Order.ini”：Jolvex 用这个文件记录文件夹里的顺序。</source>
        <translation>A name cannot be &quot;Order.ini&quot;: Jolvex keeps the order of a folder in that file.</translation>
    </message>
    <message>
        <source>名称不能以“.thb”结尾：Jolvex 用这样的文件保存缩略图。</source>
        <translation>A name cannot end with &quot;.thb&quot;: Jolvex keeps thumbnails in such files.</translation>
    </message>
    <message>
        <source>名称太长：最多 %1 个字节（一个汉字占 3 个字节）。</source>
        <translation>The name is too long: at most %1 bytes (a Chinese character takes 3 bytes).</translation>
    </message>
</context>
<context>
    <name>FolderChooser</name>
    <message>
        <source>浏览文件夹</source>
        <translation>Browse for Folder</translation>
    </message>
    <message>
        <source>新建文件夹(&amp;M)</source>
        <translation>&amp;Make New Folder</translation>
    </message>
    <message>
        <source>新建文件夹</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>文件夹名称：</source>
        <translation>Folder name:</translation>
    </message>
</context>
<context>
    <name>FolderLayout</name>
    <message>
        <source>空</source>
        <translation>Empty</translation>
    </message>
</context>
<context>
    <name>GnomeShortcut</name>
    <message>
        <source>找不到 gsettings 程序。</source>
        <translation>The gsettings program was not found.</translation>
    </message>
    <message>
        <source>gsettings 没有完成。</source>
        <translation>gsettings did not finish.</translation>
    </message>
    <message>
        <source>GNOME 不能使用这个组合键。</source>
        <translation>GNOME cannot use this key combination.</translation>
    </message>
    <message>
        <source>Jolvex 搜索</source>
        <translation>Jolvex Search</translation>
    </message>
</context>
<context>
    <name>Library</name>
    <message>
        <source>最近使用</source>
        <translation>Recent</translation>
    </message>
</context>
<context>
    <name>LibraryController</name>
    <message>
        <source>拖放 &quot;%1&quot; 时出现错误。
%2</source>
        <translation>An error occurred while dropping &quot;%1&quot;.
%2</translation>
    </message>
    <message>
        <source>正在添加到 &quot;%1&quot;：%2%
点此停止</source>
        <translation>Adding to &quot;%1&quot;: %2%
Click here to stop</translation>
    </message>
    <message>
        <source>剪贴板中没有图片、文件或文本。</source>
        <translation>The clipboard holds no picture, file or text.</translation>
    </message>
    <message>
        <source>新建文件夹</source>
        <translation>New Folder</translation>
    </message>
    <message>
        <source>无法新建文件夹。</source>
        <translation>Cannot make a new folder.</translation>
    </message>
    <message>
        <source>重命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>新名称：</source>
        <translation>New name:</translation>
    </message>
    <message>
        <source>无法重命名 &quot;%1&quot;。</source>
        <translation>Cannot rename &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>无法把 &quot;%1&quot; 移到回收站。</source>
        <translation>Cannot move &quot;%1&quot; to the Trash.</translation>
    </message>
    <message>
        <source>无法打开文件夹 &quot;%1&quot;：没有可以打开它的文件管理器。</source>
        <translation>Cannot open the folder &quot;%1&quot;: no file manager can open it.</translation>
    </message>
    <message>
        <source>无法粘贴 &quot;%1&quot;：%2</source>
        <translation>Cannot paste &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>添加到 &quot;%1&quot; 时出现错误。</source>
        <translation>An error occurred while adding to &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>以下项目不是图片或文本，没有添加：</source>
        <translation>These items are not pictures or text and were not added:</translation>
    </message>
    <message>
        <source>拖来的不是图片（或只有图片的网址），没有添加。</source>
        <translation>What was dropped is not a picture (or only a picture&apos;s web address); nothing was added.</translation>
    </message>
    <message numerus="yes">
        <source>已停止添加到 &quot;%1&quot;，之前添加的 %n 项保留。</source>
        <translation>
            <numerusform>Stopped adding to &quot;%1&quot;; the %n item added before stays.</numerusform>
            <numerusform>Stopped adding to &quot;%1&quot;; the %n items added before stay.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>……（共 %n 个）</source>
        <translation>
            <numerusform>… (%n in all)</numerusform>
            <numerusform>… (%n in all)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>OrderDialog</name>
    <message>
        <source>主菜单顺序调整</source>
        <translation>Main Menu Order</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PackageImporter</name>
    <message>
        <source>所有格式 (*.eip *.eif);;表情安装包 (*.eip);;表情导出文件 (*.eif)</source>
        <translation>All formats (*.eip *.eif);;Emoticon installation packages (*.eip);;Emoticon export files (*.eif)</translation>
    </message>
    <message>
        <source>请选择QQ表情图片导入的位置：</source>
        <translation>Choose where the QQ emoticons go:</translation>
    </message>
    <message>
        <source>找不到 7z 程序：请安装 p7zip-full 软件包，或把 7z 放在 Jolvex 所在的文件夹里。</source>
        <translation>The 7z program was not found: install the p7zip-full package, or put 7z in the folder Jolvex is in.</translation>
    </message>
    <message>
        <source>无法在 &quot;%1&quot; 中建立文件夹。</source>
        <translation>Cannot make a folder in &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Face.Xml 不完整。</source>
        <translation>Face.Xml is incomplete.</translation>
    </message>
    <message>
        <source>表情包</source>
        <translation>Emoticons</translation>
    </message>
    <message>
        <source>包中没有 config/Face.Xml。</source>
        <translation>The package has no config/Face.Xml.</translation>
    </message>
    <message>
        <source>导入QQ表情文件</source>
        <translation>Import QQ Emoticons</translation>
    </message>
    <message>
        <source>正在导入 &quot;%1&quot;……</source>
        <translation>Importing &quot;%1&quot;…</translation>
    </message>
</context>
<context>
    <name>PasteReport</name>
    <message>
        <source>找不到图像文件。</source>
        <translation>The picture file was not found.</translation>
    </message>
    <message>
        <source>不能分配内存。</source>
        <translation>Cannot allocate memory.</translation>
    </message>
</context>
<context>
    <name>PopupAccessibility</name>
    <message>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>文本</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Picture</translation>
    </message>
</context>
<context>
    <name>SearchPopup</name>
    <message>
        <source>Jolvex 搜索</source>
        <translation>Jolvex Search</translation>
    </message>
    <message>
        <source>输入名称或拼音，如 nh 找“你好”</source>
        <translation>Type a name or its pinyin: nh finds &quot;你好&quot;</translation>
    </message>
</context>
<context>
    <name>SearchResultsView</name>
    <message>
        <source>没有找到</source>
        <translation>Nothing found</translation>
    </message>
    <message>
        <source>最近使用的表情会显示在这里</source>
        <translation>Recently used emoticons show here</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Jolvex 设置</source>
        <translation>Jolvex Settings</translation>
    </message>
    <message>
        <source>打开搜索的快捷键：</source>
        <translation>Keys that open the search:</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>不用</source>
        <translation>None</translation>
    </message>
    <message>
        <source>添加到 GNOME 的键盘快捷键</source>
        <translation>Add to GNOME&apos;s Keyboard Shortcuts</translation>
    </message>
    <message>
        <source>没有快捷键：搜索可以用命令 %1 打开。</source>
        <translation>No keys: the command %1 opens the search.</translation>
    </message>
    <message>
        <source>已请桌面设置快捷键 %1，桌面可能会请您确认。之后可以在桌面的快捷键设置中更改它。</source>
        <translation>The desktop was asked to bind %1 and may ask you to confirm. You can change it later in the desktop&apos;s shortcut settings.</translation>
    </message>
    <message>
        <source>在任何窗口中按 %1 打开搜索。</source>
        <translation>Press %1 in any window to open the search.</translation>
    </message>
    <message>
        <source>这个桌面不让程序自己接收其他窗口的按键。请在桌面的键盘设置中添加一个自定义快捷键（%1），命令为：
%2</source>
        <translation>This desktop gives no program the keys pressed in other windows. Add a custom shortcut (%1) in the desktop&apos;s keyboard settings, with the command:
%2</translation>
    </message>
    <message>
        <source>%1 已被其他程序占用，请换一个。</source>
        <translation>Another program holds %1: please choose other keys.</translation>
    </message>
    <message>
        <source>请先选一个快捷键。</source>
        <translation>Choose the keys first.</translation>
    </message>
    <message>
        <source>要在 GNOME 的键盘设置中添加快捷键 %1，用来打开 Jolvex 的搜索吗？
命令：%2</source>
        <translation>Add the shortcut %1 to GNOME&apos;s keyboard settings, to open the Jolvex search?
Command: %2</translation>
    </message>
    <message>
        <source>已添加到 GNOME 的键盘快捷键：在任何窗口中按 %1 打开搜索。</source>
        <translation>Added to GNOME&apos;s keyboard shortcuts: press %1 in any window to open the search.</translation>
    </message>
    <message>
        <source>没能添加到 GNOME 的键盘快捷键：%1</source>
        <translation>Could not add it to GNOME&apos;s keyboard shortcuts: %1</translation>
    </message>
    <message>
        <source>界面语言：</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>As the system</translation>
    </message>
    <message>
        <source>重新启动 Jolvex 后生效。</source>
        <translation>Takes effect when Jolvex starts again.</translation>
    </message>
    <message>
        <source>快捷键要含有 Ctrl、Alt 或 Super 键（F1 到 F12 等功能键除外）。</source>
        <translation>The keys must include Ctrl, Alt or Super (function keys such as F1 to F12 need none).</translation>
    </message>
</context>
<context>
    <name>SevenZipExtraction</name>
    <message>
        <source>&quot;%1&quot; 已损坏，或者不是QQ表情文件。
7z：%2</source>
        <translation>&quot;%1&quot; is damaged, or it is not a QQ emoticon file.
7z: %2</translation>
    </message>
    <message>
        <source>7z 报告错误（退出代码 %1）：%2</source>
        <translation>7z reported an error (exit code %1): %2</translation>
    </message>
    <message>
        <source>无法启动 %1。</source>
        <translation>Cannot start %1.</translation>
    </message>
    <message>
        <source>无法读取文件 &quot;%1&quot;。</source>
        <translation>Cannot read the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>7z 意外结束。</source>
        <translation>7z ended unexpectedly.</translation>
    </message>
</context>
<context>
    <name>SystemCommands</name>
    <message>
        <source>导入QQ表情文件...</source>
        <translation>Import QQ Emoticons...</translation>
    </message>
    <message>
        <source>添加/删除/整理...</source>
        <translation>Add/Delete/Organize...</translation>
    </message>
    <message>
        <source>开机时启动</source>
        <translation>Start at Login</translation>
    </message>
    <message>
        <source>主菜单顺序调整...</source>
        <translation>Main Menu Order...</translation>
    </message>
    <message>
        <source>设置...</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>隐藏窗口</source>
        <translation>Hide Window</translation>
    </message>
    <message>
        <source>清除最近使用</source>
        <translation>Clear Recent</translation>
    </message>
    <message>
        <source>使用帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>关于Jolvex</source>
        <translation>About Jolvex</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>系统</source>
        <translation>System</translation>
    </message>
    <message>
        <source>导入QQ表情文件完成。</source>
        <translation>The QQ emoticons were imported.</translation>
    </message>
    <message>
        <source>导入QQ表情文件出现错误。
</source>
        <translation>An error occurred while importing the QQ emoticons.
</translation>
    </message>
    <message>
        <source>
已解开的内容在 &quot;%1&quot;。</source>
        <translation>
What was unpacked is in &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>隐藏后，再次启动 Jolvex 即可重新显示工具条。</source>
        <translation>Once hidden, start Jolvex again to show the bar.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>jolvex：没有正在运行的 Jolvex。
</source>
        <translation>jolvex: no Jolvex is running.
</translation>
    </message>
</context>
</TS>
