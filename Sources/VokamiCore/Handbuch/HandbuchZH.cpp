/*
 * Supplies the Simplified Chinese handbook as a constant list, created on first use and shared by
 * all later callers. Control is trivial, a single function with a local static; the substance lies
 * in the nested data, where sections carry icon, title and entries, and entries carry an optional
 * heading and a text. The order written here is the order a caller gets when walking the list.
 * Section icons and entry counts run parallel to HandbuchJA, while the wording is free to differ,
 * for example in the sample phrases.
 */
#include "VokamiCore/Handbuch/Handbuch.h"

namespace HandbuchZH {

// Takes no language argument: choosing between this list and the Japanese one is up to the caller,
// by namespace. The first call pays for building the whole list, later ones just return it. The
// result is const because it is shared; a change made through it would show up for everyone else
// holding the reference.
const QList<HandbuchAbschnitt>& abschnitte() {
    // The strings hold Chinese characters directly, so the source has to be saved and compiled as
    // UTF-8 or the texts come out garbled. Quotations inside the texts use the curly marks “ and
    // ”, which need no escaping; a straight quote in their place would end the literal early.
    // QStringLiteral lays out the character data at compile time, so filling the list copies no
    // text. Long texts are split into neighbouring literals that join seamlessly: "设置 → " followed
    // by "文本块：…" becomes "设置 → 文本块：…", with the space coming from the end of the first piece.
    static const QList<HandbuchAbschnitt> a{
        {QStringLiteral("sparkles"),
         QStringLiteral("快速上手"),
         {
             {std::nullopt,
              QStringLiteral(
                  "vokami 会把你说的话写下来——只要有光标闪烁的地方都行。两个键，两种模式。")},
             {QStringLiteral("左 Ctrl"), QStringLiteral("听写：说话 → 插入整理好的文字。")},
             {QStringLiteral("右 Ctrl"), QStringLiteral("操作：对选中的文本 / 页面执行指令。")},
             {QStringLiteral("右 Super"),
              QStringLiteral("提示模式：把你说的话整理成给 AI 的提示词。")},
             {QStringLiteral("按住"), QStringLiteral("按住按键 = 录音，松开 = 完成（按键说话）。")},
             {QStringLiteral("双击"),
              QStringLiteral("免提：无需按住按键即可持续录音——再按一下即可停止。")},
             {QStringLiteral("Esc"), QStringLiteral("立即取消任何录音或处理——不会插入任何内容。")},
         }},
        {QStringLiteral("mic"),
         QStringLiteral("听写"),
         {
             {std::nullopt, QStringLiteral("按下听写键，自然地说话，然后松开。vokami "
                                           "会自动整理：去掉口头禅、纠正口误、加上标点。")},
             {std::nullopt,
              QStringLiteral(
                  "写作风格（例如标准、简洁、正式、商务）可在 设置 → 写作风格 中选择。")},
             {std::nullopt,
              QStringLiteral("如果你说话时改口（“不对，改成星期二”），只保留改正后的内容。")},
             {std::nullopt, QStringLiteral("剪贴板模式（设置 → 行为）：结果也会保留在剪贴板中。")},
         }},
        {QStringLiteral("text.alignleft"),
         QStringLiteral("用语音控制排版"),
         {
             {QStringLiteral("新段落"), QStringLiteral("插入换行。")},
             {QStringLiteral("项目符号列表 / 要点"),
              QStringLiteral("把你说的内容变成项目符号列表。")},
             {QStringLiteral("逗号 · 句号 · 冒号 · 问号"),
              QStringLiteral("直接输入相应的标点符号，而不是写出它的名称。")},
             {std::nullopt,
              QStringLiteral("如果你列举了几样东西，vokami "
                             "会识别为列表，并在上方加一个合适的标题（例如“购物清单”）。")},
         }},
        {QStringLiteral("globe"),
         QStringLiteral("听写中翻译"),
         {
             {QStringLiteral("翻译成西班牙语，……"),
              QStringLiteral("开头说出目标语言 → 其余内容会以地道的译文插入。")},
             {QStringLiteral("用法语说：这个时间我不方便"),
              QStringLiteral("支持任何语言：“用法语”“翻译成日语”……")},
             {std::nullopt, QStringLiteral("没有说明语言时，就是普通听写——不会翻译任何内容。")},
         }},
        {QStringLiteral("pencil.and.outline"),
         QStringLiteral("修改选中的文本"),
         {
             {std::nullopt, QStringLiteral("选中文本 → 操作键（右 Ctrl）→ 说出修改要求。vokami "
                                           "会改写选中的内容并直接替换。")},
             {QStringLiteral("改得更正式一点"), QStringLiteral("提升语气。")},
             {QStringLiteral("改短一点"), QStringLiteral("精简，但不丢内容。")},
             {QStringLiteral("修正语法"), QStringLiteral("理顺拼写和语法。")},
             {QStringLiteral("把这段翻译成英文"), QStringLiteral("翻译选中的内容。")},
             {std::nullopt, QStringLiteral("听写键不受影响——它只会插入你的听写内容。")},
         }},
        {QStringLiteral("bolt"),
         QStringLiteral("操作"),
         {
             {std::nullopt, QStringLiteral("操作键（右 "
                                           "Ctrl）：对上下文执行指令——选中的文本；没有选中时，自动"
                                           "使用当前焦点位置 / 浏览器页面 / 截图。")},
             {QStringLiteral("总结一下"), QStringLiteral("在笔记窗口中给出简短摘要。")},
             {QStringLiteral("把这个写成邮件"), QStringLiteral("根据上下文起草一封邮件。")},
             {QStringLiteral("翻译成英文"), QStringLiteral("翻译上下文。")},
             {QStringLiteral("总结这个页面"),
              QStringLiteral("在浏览器中读取整个页面（全文）并进行总结。")},
             {QStringLiteral("截个图，读一下这个"),
              QStringLiteral("强制截图并进行文字识别（OCR）。")},
             {std::nullopt,
              QStringLiteral("可在 设置 → 自定义命令 中设置带固定触发词的自定义命令。")},
         }},
        {QStringLiteral("arrowshape.turn.up.left"),
         QStringLiteral("回复"),
         {
             {std::nullopt, QStringLiteral("在操作模式下回复屏幕上当前显示的消息——vokami "
                                           "会把它作为上下文，并匹配对方的语气。")},
             {QStringLiteral("回复：答应，但不要早于周一"),
              QStringLiteral("按照这个意图写出合适的回复。")},
             {QStringLiteral("礼貌地拒绝"), QStringLiteral("用消息的语气礼貌地拒绝。")},
         }},
        {QStringLiteral("wand.and.stars"),
         QStringLiteral("提示模式"),
         {
             {std::nullopt,
              QStringLiteral(
                  "在提示模式下，只要把想法说出来，就会变成可以直接粘贴到 AI 聊天中的提示词。")},
             {QStringLiteral("写一个帮我排查这个报错的提示词"),
              QStringLiteral("生成包含目标、条件和输出格式的结构化提示词。")},
             {std::nullopt, QStringLiteral("按住右 Super 键说话，松开后插入到光标处。")},
         }},
        {QStringLiteral("cross.case"),
         QStringLiteral("听写配置"),
         {
             {std::nullopt,
              QStringLiteral("设置 → 写作风格 → 配置：让词汇、风格和格式适应你的专业领域。")},
             {QStringLiteral("医疗"), QStringLiteral("保留报告结构、专业术语和缩写。")},
             {QStringLiteral("法律"), QStringLiteral("正式；条款和案号准确无误。")},
             {QStringLiteral("开发者"), QStringLiteral("英文术语和代码标识符保持不变。")},
         }},
        {QStringLiteral("text.badge.plus"),
         QStringLiteral("文本块"),
         {
             {std::nullopt,
              QStringLiteral(
                  "设置 → "
                  "文本块：保存一个触发词和一段固定文字。说出触发词，就会原样插入这段文字。")},
             {QStringLiteral("问候"), QStringLiteral("→ 例如“尊敬的先生/女士：”。")},
             {std::nullopt, QStringLiteral("之后可以直接继续听写——其余内容会整齐地接在后面。")},
         }},
        {QStringLiteral("slider.horizontal.3"),
         QStringLiteral("按应用自动语气"),
         {
             {std::nullopt,
              QStringLiteral("vokami 会识别你正在使用的应用并调整语气——无需任何切换。")},
             {QStringLiteral("聊天（Slack、Telegram……）"), QStringLiteral("轻松简短。")},
             {QStringLiteral("邮件（Thunderbird、Evolution……）"), QStringLiteral("礼貌完整。")},
             {QStringLiteral("终端 / 编辑器"), QStringLiteral("简洁专业。")},
             {std::nullopt,
              QStringLiteral("仅在“标准”风格且未选择配置时生效。可在 设置 → 行为 中关闭。")},
         }},
        {QStringLiteral("character.book.closed"),
         QStringLiteral("词汇与自定义命令"),
         {
             {std::nullopt,
              QStringLiteral("设置 → 词汇：人名、专业术语、公司名——vokami 能更可靠地识别和书写。")},
             {std::nullopt,
              QStringLiteral(
                  "设置 → 自定义命令：带固定提示词的自定义操作触发词（例如“推文”“要点”）。")},
         }},
        {QStringLiteral("lightbulb"),
         QStringLiteral("小贴士"),
         {
             {QStringLiteral("托盘图标"),
              QStringLiteral("从它的面板打开历史记录——你说过的一切和每个结果，都可插入/复制。")},
             {std::nullopt,
              QStringLiteral("HUD 的颜色表示模式：蓝色 = 听写，红色 = 操作，紫色 = 提示模式。")},
             {std::nullopt, QStringLiteral("在全屏游戏中，所有快捷键会自动关闭（游戏模式）。")},
             {std::nullopt,
              QStringLiteral("如果你什么都没说，就不会插入任何内容——安静时不会出现随机文字。")},
         }},
    };
    // Returning by reference is sound because the static outlives the call; an ordinary local list
    // would be gone by then. Binding the result to a const reference avoids even the cheap shared
    // copy. The reference must not be used once static destruction at program exit has reached the
    // list.
    return a;
}

} // namespace HandbuchZH
