/*
 * Translates the kind of toy at the start of a page name and keeps the rest as it stands. The kind
 * is found by matching the name against kAlbumKinds, and its index there doubles as the AlbumKind
 * that selects the column in the language's row. The two lists and the texts of each row must
 * therefore stay in the same order.
 */
#include "game/album_labels.h"

namespace qv {

namespace {

using L = eng::SystemLanguage;

// The texts of a row follow the order of AlbumKind. The English row must stay first, because
// orFirst falls back to it. The array's length is written out, so a new language needs the number
// raised too.
constexpr std::array<eng::TextRow<AlbumKind>, 37> kRows{{
    // The page scenes' own names.
    {L::English, {"Cat", "Human", "Horse", "T-Rex", "Diano", "Cat And Dog"}},
    {L::German, {"Katze", "Menschen", "Pferd", "T-Rex", "Dino", "Katze und Hund"}},
    {L::French, {"Chat", "Humains", "Cheval", "T-Rex", "Dino", "Chat et chien"}},
    {L::Spanish, {"Gato", "Personas", "Caballo", "T-Rex", "Dino", "Gato y perro"}},
    {L::Italian, {"Gatto", "Persone", "Cavallo", "T-Rex", "Dino", "Gatto e cane"}},
    {L::Portuguese, {"Gato", "Pessoas", "Cavalo", "T-Rex", "Dino", "Gato e cão"}},
    {L::Dutch, {"Kat", "Mensen", "Paard", "T-rex", "Dino", "Kat en hond"}},
    {L::Polish, {"Kot", "Ludzie", "Koń", "T-Rex", "Dino", "Kot i pies"}},
    {L::Turkish, {"Kedi", "İnsanlar", "At", "T-Rex", "Dino", "Kedi ve köpek"}},
    {L::Russian, {"Кошка", "Люди", "Лошадь", "Ти-рекс", "Дино", "Кошка и собака"}},
    {L::Arabic, {"قطة", "بشر", "حصان", "تي ركس", "ديناصور", "قطة وكلب"}},
    {L::Hebrew, {"חתול", "בני אדם", "סוס", "טי-רקס", "דינו", "חתול וכלב"}},
    {L::Thai, {"แมว", "คน", "ม้า", "ทีเร็กซ์", "ไดโน", "แมวกับหมา"}},
    {L::Japanese, {"ねこ", "ひと", "うま", "ティラノ", "きょうりゅう", "ねこといぬ"}},
    {L::Korean, {"고양이", "사람", "말", "티라노", "공룡", "고양이와 강아지"}},
    {L::Chinese, {"猫", "人物", "马", "霸王龙", "恐龙", "猫和狗"}},
    {L::Afrikaans, {"Kat", "Mense", "Perd", "T-Rex", "Dino", "Kat en hond"}},
    {L::Belarusian, {"Котка", "Людзі", "Конь", "Ты-рэкс", "Дына", "Котка і сабака"}},
    {L::Bulgarian, {"Котка", "Хора", "Кон", "Ти-рекс", "Дино", "Котка и куче"}},
    {L::Czech, {"Kočka", "Lidé", "Kůň", "T-Rex", "Dino", "Kočka a pes"}},
    {L::Danish, {"Kat", "Mennesker", "Hest", "T-Rex", "Dino", "Kat og hund"}},
    {L::Estonian, {"Kass", "Inimesed", "Hobune", "T-Rex", "Dino", "Kass ja koer"}},
    {L::Finnish, {"Kissa", "Ihmiset", "Hevonen", "T-Rex", "Dino", "Kissa ja koira"}},
    {L::Greek, {"Γάτα", "Άνθρωποι", "Άλογο", "Τ-Ρεξ", "Δεινόσαυρος", "Γάτα και σκύλος"}},
    {L::Hungarian, {"Cica", "Emberek", "Ló", "T-Rex", "Dínó", "Cica és kutya"}},
    {L::Indonesian, {"Kucing", "Manusia", "Kuda", "T-Rex", "Dino", "Kucing dan anjing"}},
    {L::Lithuanian, {"Katė", "Žmonės", "Arklys", "T-Rex", "Dinozauras", "Katė ir šuo"}},
    {L::Norwegian, {"Katt", "Mennesker", "Hest", "T-rex", "Dino", "Katt og hund"}},
    {L::Romanian, {"Pisică", "Oameni", "Cal", "T-Rex", "Dino", "Pisică și câine"}},
    {L::Slovak, {"Mačka", "Ľudia", "Kôň", "T-Rex", "Dino", "Mačka a pes"}},
    {L::Swedish, {"Katt", "Människor", "Häst", "T-rex", "Dino", "Katt och hund"}},
    {L::Ukrainian, {"Кішка", "Люди", "Кінь", "Ті-рекс", "Діно", "Кішка і собака"}},
    {L::Vietnamese, {"Mèo", "Người", "Ngựa", "T-Rex", "Khủng long", "Mèo và chó"}},
    {L::Catalan, {"Gat", "Persones", "Cavall", "T-Rex", "Dino", "Gat i gos"}},
    {L::Latvian, {"Kaķis", "Cilvēki", "Zirgs", "T-Rex", "Dino", "Kaķis un suns"}},
    {L::Slovenian, {"Mačka", "Ljudje", "Konj", "T-Rex", "Dino", "Mačka in pes"}},
    {eng::kHindi, {"बिल्ली", "इंसान", "घोड़ा", "टी-रेक्स", "डायनो", "बिल्ली और कुत्ता"}},
}};

constexpr eng::TextTable<AlbumKind> kTable{kRows};

}  // namespace

// In German, "Horse 31 - 36" matches "Horse" and becomes "Pferd" followed by " 31 - 36".
std::string albumLabel(std::string_view pageName, eng::SystemLanguage language,
                       std::string_view iso3) {
    const eng::TextRow<AlbumKind>& labels = albumLabels().orFirst(language, iso3);
    // The longest kind that starts the name and is followed by its numbers ("Cat And Dog" before
    // "Cat").
    size_t best = kAlbumKinds.size();
    // A best equal to the size of kAlbumKinds means that nothing has matched yet, so that case is
    // tested before best is used as an index.
    for (size_t k = 0; k < kAlbumKinds.size(); ++k) {
        const std::string_view kind = kAlbumKinds[k];
        // The length check comes before the character after the kind is read, so a bare "Cat" is
        // no match and is not read past its end. For "Cat And Dog 49 - 54", "Cat" matches first
        // and the longer "Cat And Dog" then replaces it.
        if (pageName.starts_with(kind) && pageName.size() > kind.size() &&
            pageName[kind.size()] == ' ' &&
            (best == kAlbumKinds.size() || kind.size() > kAlbumKinds[best].size()))
            best = k;
    }
    if (best == kAlbumKinds.size()) return std::string(pageName);
    // The remainder begins with the space after the kind, so none has to be added.
    return std::string(labels[static_cast<AlbumKind>(best)]) +
           std::string(pageName.substr(kAlbumKinds[best].size()));
}

// The table has static storage, so callers may keep the reference.
const eng::TextTable<AlbumKind>& albumLabels() {
    return kTable;
}

}  // namespace qv
