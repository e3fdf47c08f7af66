/*
 * Supplies the Japanese handbook as one constant list that is built on the first call and then
 * handed out by reference. The data nests three deep: a section holds an icon name, a title and
 * its entries, and an entry pairs an optional heading with a text. Nothing is computed or looked
 * up here, so key names, menu paths and colours in the texts are fixed wording that does not
 * follow a changed setting. The list has the same thirteen icons, in the same order and with the
 * same number of entries per section, as the one in HandbuchZH.
 */
#include "VokamiCore/Handbuch/Handbuch.h"

namespace HandbuchJA {

// Returns a reference to a list that lives inside the function, so the caller neither owns nor
// frees it, and repeated calls cost no rebuilding. The namespace keeps this function apart from
// the equally named one in HandbuchZH; both have the same signature, so code that shows the
// handbook can treat the languages alike. A section added, removed or moved here has to be changed
// in the other language as well if the two are to stay parallel, since nothing in this function
// compares them.
const QList<HandbuchAbschnitt>& abschnitte() {
    // Built once, and since C++11 safely even if two threads make the first call together. In an
    // entry, std::nullopt stands for a missing heading and marks a running explanation; a present
    // heading names a key or gives a phrase to say, e.g. "もっと短くして", with its effect as the text.
    // Neighbouring literals inside one QStringLiteral are joined by the compiler without a
    // separator, so the space ending "vokami " must stay: with the next piece it gives "vokami
    // は、…". Breaks may fall inside a word, as in "で" followed by "も", and must not gain a space or
    // comma there.
    static const QList<HandbuchAbschnitt> a{
        {QStringLiteral("sparkles"),
         QStringLiteral("はじめに"),
         {
             {std::nullopt, QStringLiteral("vokami "
                                           "は、話した言葉をカーソルが点滅している場所ならどこにで"
                                           "も入力します。キーは2つ、モードも2つ。")},
             {QStringLiteral("左 Ctrl"),
              QStringLiteral("音声入力：話す → 整ったテキストが挿入されます。")},
             {QStringLiteral("右 Ctrl"),
              QStringLiteral("アクション：選択したテキストやページにコマンドを適用します。")},
             {QStringLiteral("右 Super"),
              QStringLiteral("プロンプトモード：話した内容を AI 向けのプロンプトに仕上げます。")},
             {QStringLiteral("長押し"),
              QStringLiteral("キーを押している間 = 録音、離す = 完了（プッシュ・トゥ・トーク）。")},
             {QStringLiteral("ダブルタップ"),
              QStringLiteral(
                  "ハンズフリー：キーを押し続けなくても録音が続きます。もう一度タップで停止。")},
             {QStringLiteral("Esc"),
              QStringLiteral("録音や処理をすぐに中止します。何も挿入されません。")},
         }},
        {QStringLiteral("mic"),
         QStringLiteral("音声入力"),
         {
             {std::nullopt,
              QStringLiteral("音声入力キーを押して自然に話し、離すだけ。vokami "
                             "が整えます：つなぎ言葉を除き、言い間違いを直し、句読点を付けます。")},
             {std::nullopt,
              QStringLiteral(
                  "文体（例：標準、簡潔、フォーマル、ビジネス）は 設定 → 文体 で選べます。")},
             {std::nullopt, QStringLiteral("話しながら言い直した場合（「いや、やっぱり火曜日で」）"
                                           "、言い直した内容だけが使われます。")},
             {std::nullopt,
              QStringLiteral(
                  "クリップボードモード（設定 → 動作）：結果がクリップボードにも残ります。")},
         }},
        {QStringLiteral("text.alignleft"),
         QStringLiteral("書式を話す"),
         {
             {QStringLiteral("改行"), QStringLiteral("改行を挿入します。")},
             {QStringLiteral("箇条書き"), QStringLiteral("話した内容を箇条書きにします。")},
             {QStringLiteral("てん · まる · コロン · はてな"),
              QStringLiteral("記号の名前を文字にせず、その記号を入れます。")},
             {std::nullopt,
              QStringLiteral(
                  "いくつかの項目を挙げると、vokami "
                  "がリストと判断して、ふさわしい見出しを付けます（例：「買い物リスト」）。")},
         }},
        {QStringLiteral("globe"),
         QStringLiteral("音声入力での翻訳"),
         {
             {QStringLiteral("スペイン語に翻訳して、…"),
              QStringLiteral("最初に翻訳先の言語を言うと → 残りが自然な訳文で挿入されます。")},
             {QStringLiteral("フランス語で：その日は都合が悪いです"),
              QStringLiteral("どの言語でも使えます：「フランス語で」「英語に」…")},
             {std::nullopt,
              QStringLiteral("言語の指定がなければ通常の音声入力のままで、何も翻訳されません。")},
         }},
        {QStringLiteral("pencil.and.outline"),
         QStringLiteral("選択したテキストを変更"),
         {
             {std::nullopt,
              QStringLiteral(
                  "テキストを選択 → アクションキー（右 Ctrl）→ 変更内容を話します。vokami "
                  "が選択範囲を書き直し、その場で置き換えます。")},
             {QStringLiteral("もっとフォーマルにして"), QStringLiteral("丁寧な言い回しにします。")},
             {QStringLiteral("もっと短くして"), QStringLiteral("内容を保ったまま短くします。")},
             {QStringLiteral("文法を直して"), QStringLiteral("誤字や文法を整えます。")},
             {QStringLiteral("これを英語に翻訳して"), QStringLiteral("選択範囲を翻訳します。")},
             {std::nullopt,
              QStringLiteral(
                  "音声入力キーには影響しません。常にあなたの音声入力だけを挿入します。")},
         }},
        {QStringLiteral("bolt"),
         QStringLiteral("アクション"),
         {
             {std::nullopt,
              QStringLiteral(
                  "アクションキー（右 "
                  "Ctrl）：コンテキストにコマンドを適用します。選択したテキスト、なければ自動的にフ"
                  "ォーカス中の箇所／ブラウザのページ／スクリーンショットが対象です。")},
             {QStringLiteral("これを要約して"),
              QStringLiteral("短い要約をメモウィンドウに表示します。")},
             {QStringLiteral("これをメールにして"),
              QStringLiteral("コンテキストからメールの下書きを作ります。")},
             {QStringLiteral("英語に翻訳して"), QStringLiteral("コンテキストを翻訳します。")},
             {QStringLiteral("このページを要約して"),
              QStringLiteral("ブラウザでページ全体（全文）を読み取り、要約します。")},
             {QStringLiteral("スクリーンショットを撮ってこれを読んで"),
              QStringLiteral("スクリーンショット＋文字認識（OCR）を必ず使います。")},
             {std::nullopt, QStringLiteral("決まったトリガーで動くカスタムコマンドは 設定 → "
                                           "カスタムコマンド で作成できます。")},
         }},
        {QStringLiteral("arrowshape.turn.up.left"),
         QStringLiteral("返信"),
         {
             {std::nullopt,
              QStringLiteral("アクションモードで、画面に表示中のメッセージに返信します。vokami "
                             "がそれをコンテキストとして読み取り、トーンを合わせます。")},
             {QStringLiteral("返信：了解、ただし月曜以降で"),
              QStringLiteral("その意図に沿った返信を書きます。")},
             {QStringLiteral("丁寧に断って"),
              QStringLiteral("メッセージのトーンに合わせた丁寧なお断り。")},
         }},
        {QStringLiteral("wand.and.stars"),
         QStringLiteral("プロンプトモード"),
         {
             {std::nullopt, QStringLiteral("プロンプトモードでは、思いついたことを話すだけで、AI "
                                           "チャットにそのまま貼れるプロンプトになります。")},
             {QStringLiteral("このエラーの原因を調べるプロンプトを作って"),
              QStringLiteral("目的・条件・出力形式を含む、構造化されたプロンプトになります。")},
             {std::nullopt,
              QStringLiteral("右 Super キーを押しながら話し、離すとカーソル位置に挿入されます。")},
         }},
        {QStringLiteral("cross.case"),
         QStringLiteral("プロファイル"),
         {
             {std::nullopt,
              QStringLiteral(
                  "設定 → 文体 → プロファイル：語彙・文体・書式をあなたの専門分野に合わせます。")},
             {QStringLiteral("医療"),
              QStringLiteral("所見の構成、専門用語、略語がそのまま保たれます。")},
             {QStringLiteral("法律"), QStringLiteral("フォーマルに。条文や事件番号は正確に。")},
             {QStringLiteral("開発者"),
              QStringLiteral("英語の専門用語やコードの識別子には手を加えません。")},
         }},
        {QStringLiteral("text.badge.plus"),
         QStringLiteral("定型文"),
         {
             {std::nullopt, QStringLiteral("設定 → "
                                           "定型文：トリガーと固定のテキストを登録します。トリガー"
                                           "を言うと、そのテキストがそのまま挿入されます。")},
             {QStringLiteral("あいさつ"),
              QStringLiteral("→ 例：「いつもお世話になっております。」")},
             {std::nullopt,
              QStringLiteral("そのまま続けて話せます。残りはきれいに後ろに追加されます。")},
         }},
        {QStringLiteral("slider.horizontal.3"),
         QStringLiteral("アプリに応じた口調（自動）"),
         {
             {std::nullopt,
              QStringLiteral(
                  "vokami は入力中のアプリを認識して口調を合わせます。切り替えは不要です。")},
             {QStringLiteral("チャット（Slack、Telegram など）"),
              QStringLiteral("くだけた感じで短く。")},
             {QStringLiteral("メール（Thunderbird、Evolution など）"),
              QStringLiteral("丁寧で過不足なく。")},
             {QStringLiteral("ターミナル / エディタ"), QStringLiteral("簡潔で技術的に。")},
             {std::nullopt, QStringLiteral("文体が「標準」でプロファイルなしのときだけ有効です。設"
                                           "定 → 動作 でオフにできます。")},
         }},
        {QStringLiteral("character.book.closed"),
         QStringLiteral("用語とカスタムコマンド"),
         {
             {std::nullopt, QStringLiteral("設定 → 用語：名前、専門用語、会社名など。vokami "
                                           "がより確実に認識し、正しく書けるようになります。")},
             {std::nullopt, QStringLiteral("設定 → "
                                           "カスタムコマンド：固定のプロンプトを持つ独自のアクショ"
                                           "ントリガー（例：「ツイート」「箇条書き」）。")},
         }},
        {QStringLiteral("lightbulb"),
         QStringLiteral("ヒント"),
         {
             {QStringLiteral("トレイアイコン"),
              QStringLiteral("そのパネルから履歴を開けます。話した内容とすべての結果を、挿入・コピ"
                             "ー付きで。")},
             {std::nullopt, QStringLiteral("HUD の色でモードがわかります：青 = 音声入力、赤 = "
                                           "アクション、紫 = プロンプトモード。")},
             {std::nullopt, QStringLiteral("全画面のゲーム中は、すべてのホットキーが自動でオフにな"
                                           "ります（ゲームモード）。")},
             {std::nullopt, QStringLiteral("何も話さなければ何も挿入されません。無音のときに勝手な"
                                           "文字が入ることはありません。")},
         }},
    };
    // Every call hands back the same object. As it is const and never refilled, references to its
    // sections and entries stay valid until static objects are destroyed at program exit. A static
    // object whose construction finished before the first call here is destroyed after the list,
    // so its destructor must not read the handbook. A caller that needs a changed version should
    // copy the QList first; the copy shares its data until it is written to, so copying is cheap
    // and leaves this list as it was.
    return a;
}

} // namespace HandbuchJA
