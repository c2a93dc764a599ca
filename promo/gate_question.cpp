/*
 * Draws three different digits and spells them out from a table with one row of texts per
 * language. drawGateQuestion() makes the question, gateQuestionText() turns it into a prompt line
 * and a line of words, and gateTexts() hands out the same table. The table is constant and no
 * question is kept here, so the caller has to hold on to the one it shows in order to compare the
 * taps with it.
 */
#include "promo/gate_question.h"

#include <algorithm>

#include "engine/core/random.h"

namespace qv {

namespace {

using L = eng::SystemLanguage;

// The prompt, the digits one to nine in words, and what goes between the three digits. Written
// out so that only a reader can answer; the pad's keys show the digits. Chinese writes them as
// on a bank form (壹, 贰, 叁), which adults read and small children do not: the everyday 一, 二,
// 三 are among the first characters a preschooler knows.
constexpr std::array<eng::TextRow<GateText>, 37> kRows{{
    {L::English,
     {"For grown-ups: tap the numbers", "one", "two", "three", "four", "five", "six", "seven",
      "eight", "nine", ", "}},
    {L::German,
     {"Für Erwachsene: Tippe die Zahlen", "eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben",
      "acht", "neun", ", "}},
    {L::French,
     {"Pour les adultes : touchez les chiffres", "un", "deux", "trois", "quatre", "cinq", "six",
      "sept", "huit", "neuf", ", "}},
    {L::Spanish,
     {"Para adultos: toca los números", "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete",
      "ocho", "nueve", ", "}},
    {L::Italian,
     {"Per gli adulti: tocca i numeri", "uno", "due", "tre", "quattro", "cinque", "sei", "sette",
      "otto", "nove", ", "}},
    {L::Portuguese,
     {"Para adultos: toque nos números", "um", "dois", "três", "quatro", "cinco", "seis", "sete",
      "oito", "nove", ", "}},
    {L::Catalan,
     {"Per a adults: toca els números", "un", "dos", "tres", "quatre", "cinc", "sis", "set", "vuit",
      "nou", ", "}},
    {L::Dutch,
     {"Voor volwassenen: tik op de cijfers", "een", "twee", "drie", "vier", "vijf", "zes", "zeven",
      "acht", "negen", ", "}},
    {L::Afrikaans,
     {"Vir volwassenes: tik op die syfers", "een", "twee", "drie", "vier", "vyf", "ses", "sewe",
      "agt", "nege", ", "}},
    {L::Danish,
     {"For voksne: tryk på tallene", "en", "to", "tre", "fire", "fem", "seks", "syv", "otte", "ni",
      ", "}},
    {L::Norwegian,
     {"For voksne: trykk på tallene", "en", "to", "tre", "fire", "fem", "seks", "sju", "åtte", "ni",
      ", "}},
    {L::Swedish,
     {"För vuxna: tryck på siffrorna", "ett", "två", "tre", "fyra", "fem", "sex", "sju", "åtta",
      "nio", ", "}},
    {L::Finnish,
     {"Aikuisille: napauta numeroita", "yksi", "kaksi", "kolme", "neljä", "viisi", "kuusi",
      "seitsemän", "kahdeksan", "yhdeksän", ", "}},
    {L::Estonian,
     {"Täiskasvanutele: puuduta numbreid", "üks", "kaks", "kolm", "neli", "viis", "kuus", "seitse",
      "kaheksa", "üheksa", ", "}},
    {L::Lithuanian,
     {"Suaugusiesiems: palieskite skaičius", "vienas", "du", "trys", "keturi", "penki", "šeši",
      "septyni", "aštuoni", "devyni", ", "}},
    {L::Polish,
     {"Dla dorosłych: dotknij cyfr", "jeden", "dwa", "trzy", "cztery", "pięć", "sześć", "siedem",
      "osiem", "dziewięć", ", "}},
    {L::Czech,
     {"Pro dospělé: klepněte na čísla", "jedna", "dvě", "tři", "čtyři", "pět", "šest", "sedm",
      "osm", "devět", ", "}},
    {L::Slovak,
     {"Pre dospelých: ťuknite na čísla", "jeden", "dva", "tri", "štyri", "päť", "šesť", "sedem",
      "osem", "deväť", ", "}},
    {L::Hungarian,
     {"Felnőtteknek: koppintson a számokra", "egy", "kettő", "három", "négy", "öt", "hat", "hét",
      "nyolc", "kilenc", ", "}},
    {L::Romanian,
     {"Pentru adulți: atingeți cifrele", "unu", "doi", "trei", "patru", "cinci", "șase", "șapte",
      "opt", "nouă", ", "}},
    {L::Turkish,
     {"Yetişkinler için: rakamlara dokunun", "bir", "iki", "üç", "dört", "beş", "altı", "yedi",
      "sekiz", "dokuz", ", "}},
    {L::Greek,
     {"Για ενήλικες: πατήστε τους αριθμούς", "ένα", "δύο", "τρία", "τέσσερα", "πέντε", "έξι",
      "επτά", "οκτώ", "εννέα", ", "}},
    {L::Russian,
     {"Для взрослых: нажмите цифры", "один", "два", "три", "четыре", "пять", "шесть", "семь",
      "восемь", "девять", ", "}},
    {L::Ukrainian,
     {"Для дорослих: натисніть цифри", "один", "два", "три", "чотири", "п'ять", "шість", "сім",
      "вісім", "дев'ять", ", "}},
    {L::Belarusian,
     {"Для дарослых: націсніце лічбы", "адзін", "два", "тры", "чатыры", "пяць", "шэсць", "сем",
      "восем", "дзевяць", ", "}},
    {L::Bulgarian,
     {"За възрастни: докоснете цифрите", "едно", "две", "три", "четири", "пет", "шест", "седем",
      "осем", "девет", ", "}},
    {L::Indonesian,
     {"Untuk orang dewasa: ketuk angka berikut", "satu", "dua", "tiga", "empat", "lima", "enam",
      "tujuh", "delapan", "sembilan", ", "}},
    {L::Vietnamese,
     {"Dành cho người lớn: chạm vào các số", "một", "hai", "ba", "bốn", "năm", "sáu", "bảy", "tám",
      "chín", ", "}},
    {L::Arabic,
     {"للكبار: اضغط على الأرقام", "واحد", "اثنان", "ثلاثة", "أربعة", "خمسة", "ستة", "سبعة",
      "ثمانية", "تسعة", "، "}},
    {L::Hebrew,
     {"למבוגרים: הקישו על המספרים", "אחת", "שתיים", "שלוש", "ארבע", "חמש", "שש", "שבע", "שמונה",
      "תשע", ", "}},
    {L::Thai,
     {"สำหรับผู้ใหญ่: แตะตัวเลข", "หนึ่ง", "สอง", "สาม", "สี่", "ห้า", "หก", "เจ็ด", "แปด", "เก้า", " "}},
    {L::Japanese,
     {"保護者の方へ：次の数字を押してください", "一", "二", "三", "四", "五", "六", "七", "八",
      "九", "、"}},
    {L::Chinese,
     {"家长请注意：请按下这些数字", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖", "、"}},
    {L::Korean,
     {"보호자용: 다음 숫자를 누르세요", "일", "이", "삼", "사", "오", "육", "칠", "팔", "구",
      ", "}},
    {L::Latvian,
     {"Pieaugušajiem: pieskarieties skaitļiem", "viens", "divi", "trīs", "četri", "pieci", "seši",
      "septiņi", "astoņi", "deviņi", ", "}},
    {L::Slovenian,
     {"Za odrasle: tapnite številke", "ena", "dve", "tri", "štiri", "pet", "šest", "sedem", "osem",
      "devet", ", "}},
    {eng::kHindi,
     {"बड़ों के लिए: ये अंक दबाएँ", "एक", "दो", "तीन", "चार", "पाँच", "छह", "सात", "आठ", "नौ", ", "}},
}};

// English has to stay the first row, because orFirst() falls back to it for a language without
// texts. Each row lists its eleven texts in the order of GateText, from Prompt to Separator. A new
// language also needs the array's size of 37 raised: too small a size does not compile, and too
// large a one leaves a row of empty texts at the end.
constexpr eng::TextTable<GateText> kTable{kRows};

}  // namespace

// Shuffles only the first three places of the pool, which rules out repeats without drawing again.
// If the indexes drawn are 5, 5 and 2, the first swap brings 6 to the front and leaves 1 at index
// 5, the second takes that 1, and the third leaves 3 in place: the question is 6, 1, 3. There are
// 9 * 8 * 7 = 504 ordered questions.
GateQuestion drawGateQuestion() {
    std::array<int, 9> pool{1, 2, 3, 4, 5, 6, 7, 8, 9};
    GateQuestion q;
    for (int i = 0; i < 3; ++i) {
        // Starting at i keeps the digits already taken out of the draw, while i itself stays
        // possible, so a digit may remain where it is. The upper bound has to be exclusive, as the
        // pool's last index is 8.
        std::swap(pool[i], pool[eng::Random::range(i, 9)]);
        q.digits[i] = pool[i];
    }
    return q;
}

std::string gateQuestionText(const GateQuestion& question, eng::SystemLanguage language,
                             std::string_view iso3) {
    // Both keys are passed on because the Hindi row is chosen by the three-letter code.
    const eng::TextRow<GateText>& w = kTable.orFirst(language, iso3);
    std::string text(w[GateText::Prompt]);
    // The break puts the prompt on a line of its own, so a caption showing this text needs room
    // for at least two lines.
    text += '\n';
    for (size_t i = 0; i < question.digits.size(); ++i) {
        // The separator belongs to the language: Arabic and Japanese have their own comma, and
        // Thai uses a space. It goes before every word but the first, so 4, 1, 7 in English reads
        // "four, one, seven".
        if (i > 0) text += w[GateText::Separator];
        // The cast relies on Prompt being 0, which makes One to Nine equal 1 to 9; moving an entry
        // of GateText would show the wrong words. The clamp keeps the index among the digit words:
        // a question never drawn, with its digits still 0, reads "one, one, one" instead of
        // repeating the prompt, and a 12 reads "nine".
        text += w[static_cast<GateText>(std::clamp(question.digits[i], 1, 9))];
    }
    return text;
}

// The table has static lifetime, so callers may keep the reference.
const eng::TextTable<GateText>& gateTexts() {
    return kTable;
}

}  // namespace qv
