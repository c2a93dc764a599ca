/*
 * Holds the cheering words as a compile-time table and picks one by stage and number.
 * praiseWords() hands out the table, from which a caller takes the row for a language;
 * praiseWord() then turns the stage and n into a column of that row. The rows are positional: a
 * word's meaning comes from its place in the braces alone, so a new language needs its fifteen
 * words in the order of PraiseWord.
 */
#include "game/praise_words.h"

namespace qv {

namespace {

using L = eng::SystemLanguage;

// Five words for the foil coming off, five for the egg splitting, five for the toy.
constexpr std::array<eng::TextRow<PraiseWord>, 17> kRows{{
    {L::English,
     {"Super!", "Well done!", "Shiny!", "You did it!", "Hooray!", "Great!", "Crack!", "Wow!",
      "Amazing!", "Yummy!", "A surprise!", "Look at that!", "So cute!", "Fantastic!",
      "Yay, a new friend!"}},
    {L::German,
     {"Super!", "Gut gemacht!", "Glänzend!", "Geschafft!", "Hurra!", "Toll!", "Knack!", "Wow!",
      "Klasse!", "Lecker!", "Eine Überraschung!", "Schau mal!", "So süß!", "Fantastisch!",
      "Juhu, ein neuer Freund!"}},
    {L::French,
     {"Super !", "Bravo !", "Ça brille !", "Tu as réussi !", "Hourra !", "Génial !", "Crac !",
      "Waouh !", "Incroyable !", "Miam !", "Une surprise !", "Regarde ça !", "Trop mignon !",
      "Fantastique !", "Youpi, un nouvel ami !"}},
    {L::Spanish,
     {"¡Súper!", "¡Muy bien!", "¡Qué brillo!", "¡Lo lograste!", "¡Hurra!", "¡Genial!", "¡Crac!",
      "¡Guau!", "¡Increíble!", "¡Qué rico!", "¡Una sorpresa!", "¡Mira eso!", "¡Qué bonito!",
      "¡Fantástico!", "¡Bien, un nuevo amigo!"}},
    {L::Italian,
     {"Super!", "Bravo!", "Che brillante!", "Ce l'hai fatta!", "Evviva!", "Grande!", "Crac!",
      "Wow!", "Fantastico!", "Gnam!", "Una sorpresa!", "Guarda!", "Che carino!", "Favoloso!",
      "Evviva, un nuovo amico!"}},
    {L::Portuguese,
     {"Super!", "Muito bem!", "Que brilho!", "Conseguiste!", "Viva!", "Ótimo!", "Crac!", "Uau!",
      "Incrível!", "Que delícia!", "Uma surpresa!", "Olha só!", "Que fofo!", "Fantástico!",
      "Oba, um novo amigo!"}},
    {L::Dutch,
     {"Super!", "Goed gedaan!", "Glimmend!", "Het is gelukt!", "Hoera!", "Top!", "Krak!", "Wauw!",
      "Geweldig!", "Lekker!", "Een verrassing!", "Kijk eens!", "Zo schattig!", "Fantastisch!",
      "Joepie, een nieuw vriendje!"}},
    {L::Polish,
     {"Super!", "Brawo!", "Błyszczy!", "Udało się!", "Hura!", "Świetnie!", "Trach!", "Łał!",
      "Niesamowite!", "Pycha!", "Niespodzianka!", "Zobacz!", "Słodkie!", "Fantastycznie!",
      "Hura, nowy przyjaciel!"}},
    {L::Turkish,
     {"Süper!", "Aferin!", "Parlıyor!", "Başardın!", "Yaşasın!", "Harika!", "Çat!", "Vay!",
      "Muhteşem!", "Nefis!", "Sürpriz!", "Şuna bak!", "Çok tatlı!", "Fantastik!",
      "Yaşasın, yeni bir arkadaş!"}},
    {L::Russian,
     {"Супер!", "Молодец!", "Блестит!", "Получилось!", "Ура!", "Здорово!", "Крак!", "Ух ты!",
      "Потрясающе!", "Вкусно!", "Сюрприз!", "Посмотри!", "Какой милый!", "Фантастика!",
      "Ура, новый друг!"}},
    {L::Arabic,
     {"رائع!", "أحسنت!", "لامع!", "لقد نجحت!", "هيا!", "عظيم!", "طق!", "واو!", "مدهش!", "لذيذ!",
      "مفاجأة!", "انظر!", "لطيف جدًا!", "خيالي!", "ياي، صديق جديد!"}},
    {L::Hebrew,
     {"סופר!", "כל הכבוד!", "מבריק!", "הצלחת!", "הידד!", "נהדר!", "קראק!", "וואו!", "מדהים!",
      "טעים!", "הפתעה!", "תראו!", "כל כך חמוד!", "פנטסטי!", "יש, חבר חדש!"}},
    {L::Thai,
     {"สุดยอด!", "เก่งมาก!", "เป็นประกาย!", "ทำได้แล้ว!", "ไชโย!", "เยี่ยม!", "แกร๊ก!", "ว้าว!", "น่าทึ่ง!",
      "อร่อย!", "เซอร์ไพรส์!", "ดูสิ!", "น่ารักจัง!", "ยอดเยี่ยม!", "เย้ เพื่อนใหม่!"}},
    {L::Japanese,
     {"すごい！", "よくできました！", "ピカピカ！", "できたね！", "やったー！", "いいね！",
      "パカッ！", "わあ！", "すばらしい！", "おいしそう！", "サプライズ！", "見て見て！",
      "かわいい！", "さいこう！", "やったー、新しいおともだち！"}},
    {L::Korean,
     {"최고!", "잘했어!", "반짝반짝!", "해냈어!", "만세!", "멋져!", "딱!", "와!", "놀라워!",
      "맛있겠다!", "깜짝 선물!", "이것 봐!", "너무 귀여워!", "환상적이야!", "야호, 새 친구다!"}},
    {L::Chinese,
     {"太棒了！", "做得好！", "亮晶晶！", "你做到了！", "好耶！", "真棒！", "咔嚓！", "哇！",
      "太神奇了！", "好好吃！", "惊喜！", "快看！", "好可爱！", "太精彩了！", "耶，新朋友！"}},
    {eng::kHindi,
     {"शानदार!", "बहुत बढ़िया!", "चमकीला!", "तुमने कर दिखाया!", "हुर्रे!", "बढ़िया!", "चटाक!", "वाह!",
      "कमाल!", "स्वादिष्ट!", "सरप्राइज़!", "देखो तो!", "कितना प्यारा!", "ज़बरदस्त!", "याय, नया दोस्त!"}},
}};

// The rows and the table are both constexpr, so they are ready before any start-up code runs and
// need no set-up call. Adding a language also means raising the row count in the array type of
// kRows: seventeen is written out there, and an eighteenth row would not compile without it.
constexpr eng::TextTable<PraiseWord> kTable{kRows};

}  // namespace

// The reference is to a constant that lives as long as the program, so callers may hold on to it.
const eng::TextTable<PraiseWord>& praiseWords() {
    return kTable;
}

// The column is stage x 5 + n, which relies on PraiseStage and PraiseWord keeping the same stage
// order. Split is 1, so n = 2 gives 7, Wow; Toy is 2, so n = 4 gives 14, NewFriend. The caller
// must keep n in range: 5 with FoilOff would give Great, a word of the next stage, and 5 with Toy
// gives Count, which is no word.
std::string_view praiseWord(const eng::TextRow<PraiseWord>& row, PraiseStage stage, int n) {
    return row[static_cast<PraiseWord>(static_cast<int>(stage) * kPraiseWordsPerStage + n)];
}

}  // namespace qv
