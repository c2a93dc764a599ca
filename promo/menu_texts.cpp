/*
 * Keeps the captions of five menu slots in 37 languages as compile-time data and hands them out
 * through one function. Each row holds a language and then its texts in the order of the MenuText
 * enumerators, from LeaveTitle to TapToPlayOn. Callers fetch the table, take the row for the
 * device and index it by slot: Cancel has the value 3, so the German row gives its fourth text,
 * "ABBRECHEN". A new slot therefore needs an enumerator before Count and a text at the same place
 * in each row.
 */
#include "promo/menu_texts.h"

namespace qv {

namespace {

using L = eng::SystemLanguage;

// Slots: the quit menu's title, its three buttons, the resume screen's line.
constexpr std::array<eng::TextRow<MenuText>, 37> kRows{{
    {L::English, "LEAVE THE GAME?", "QUIT", "MORE APPS", "CANCEL", "TAP TO PLAY ON"},
    {L::German, "SPIEL VERLASSEN?", "BEENDEN", "MEHR APPS", "ABBRECHEN",
     "TIPPEN ZUM WEITERSPIELEN"},
    {L::French, "QUITTER LE JEU ?", "QUITTER", "PLUS D'APPLIS", "ANNULER", "TOUCHE POUR CONTINUER"},
    {L::Spanish, "¿SALIR DEL JUEGO?", "SALIR", "MÁS APPS", "CANCELAR", "TOCA PARA SEGUIR"},
    {L::Italian, "USCIRE DAL GIOCO?", "ESCI", "ALTRE APP", "ANNULLA", "TOCCA PER CONTINUARE"},
    {L::Portuguese, "SAIR DO JOGO?", "SAIR", "MAIS APPS", "CANCELAR", "TOQUE PARA CONTINUAR"},
    {L::Dutch, "SPEL VERLATEN?", "STOPPEN", "MEER APPS", "ANNULEREN", "TIK OM VERDER TE SPELEN"},
    {L::Afrikaans, "VERLAAT DIE SPEL?", "STOP", "MEER TOEPASSINGS", "KANSELLEER",
     "TIK OM VERDER TE SPEEL"},
    {L::Danish, "FORLAD SPILLET?", "AFSLUT", "FLERE APPS", "ANNULLER", "TRYK FOR AT SPILLE VIDERE"},
    {L::Norwegian, "AVSLUTTE SPILLET?", "AVSLUTT", "FLERE APPER", "AVBRYT",
     "TRYKK FOR Å SPILLE VIDERE"},
    {L::Swedish, "LÄMNA SPELET?", "AVSLUTA", "FLER APPAR", "AVBRYT", "TRYCK FÖR ATT SPELA VIDARE"},
    {L::Finnish, "LOPETETAANKO PELI?", "LOPETA", "LISÄÄ SOVELLUKSIA", "PERUUTA",
     "NAPAUTA JA JATKA PELIÄ"},
    {L::Estonian, "LAHKUD MÄNGUST?", "VÄLJU", "VEEL RAKENDUSI", "TÜHISTA",
     "PUUDUTA JA MÄNGI EDASI"},
    {L::Lithuanian, "IŠEITI IŠ ŽAIDIMO?", "IŠEITI", "DAUGIAU PROGRAMĖLIŲ", "ATŠAUKTI",
     "PALIESK IR ŽAISK TOLIAU"},
    {L::Polish, "WYJŚĆ Z GRY?", "WYJDŹ", "WIĘCEJ APLIKACJI", "ANULUJ", "DOTKNIJ, ABY GRAĆ DALEJ"},
    {L::Czech, "OPUSTIT HRU?", "UKONČIT", "DALŠÍ APLIKACE", "ZRUŠIT", "KLEPNI A HRAJ DÁL"},
    {L::Slovak, "OPUSTIŤ HRU?", "UKONČIŤ", "ĎALŠIE APLIKÁCIE", "ZRUŠIŤ", "ŤUKNI A HRAJ ĎALEJ"},
    {L::Hungarian, "KILÉPSZ A JÁTÉKBÓL?", "KILÉPÉS", "TÖBB ALKALMAZÁS", "MÉGSE",
     "KOPPINTS A FOLYTATÁSHOZ"},
    {L::Romanian, "IEȘI DIN JOC?", "IEȘIRE", "MAI MULTE APLICAȚII", "ANULEAZĂ",
     "ATINGE CA SĂ CONTINUI"},
    {L::Turkish, "OYUNDAN ÇIKILSIN MI?", "ÇIK", "DAHA FAZLA UYGULAMA", "İPTAL",
     "DEVAM ETMEK İÇİN DOKUN"},
    {L::Greek, "ΕΞΟΔΟΣ ΑΠΟ ΤΟ ΠΑΙΧΝΙΔΙ;", "ΕΞΟΔΟΣ", "ΑΛΛΕΣ ΕΦΑΡΜΟΓΕΣ", "ΑΚΥΡΩΣΗ",
     "ΑΓΓΙΞΕ ΓΙΑ ΝΑ ΣΥΝΕΧΙΣΕΙΣ"},
    {L::Russian, "ВЫЙТИ ИЗ ИГРЫ?", "ВЫЙТИ", "ДРУГИЕ ПРИЛОЖЕНИЯ", "ОТМЕНА",
     "НАЖМИ, ЧТОБЫ ИГРАТЬ ДАЛЬШЕ"},
    {L::Ukrainian, "ВИЙТИ З ГРИ?", "ВИЙТИ", "ІНШІ ЗАСТОСУНКИ", "СКАСУВАТИ",
     "НАТИСНИ, ЩОБ ГРАТИ ДАЛІ"},
    {L::Belarusian, "ВЫЙСЦІ З ГУЛЬНІ?", "ВЫЙСЦІ", "ІНШЫЯ ПРАГРАМЫ", "СКАСАВАЦЬ",
     "НАЦІСНІ, КАБ ГУЛЯЦЬ ДАЛЕЙ"},
    {L::Bulgarian, "ИЗЛИЗАНЕ ОТ ИГРАТА?", "ИЗХОД", "ОЩЕ ПРИЛОЖЕНИЯ", "ОТКАЗ",
     "ДОКОСНИ, ЗА ДА ПРОДЪЛЖИШ"},
    {L::Indonesian, "KELUAR DARI GAME?", "KELUAR", "APLIKASI LAIN", "BATAL",
     "KETUK UNTUK LANJUT BERMAIN"},
    {L::Vietnamese, "THOÁT TRÒ CHƠI?", "THOÁT", "THÊM ỨNG DỤNG", "HỦY", "CHẠM ĐỂ CHƠI TIẾP"},
    {L::Arabic, "مغادرة اللعبة؟", "خروج", "تطبيقات أخرى", "إلغاء", "المس لمتابعة اللعب"},
    {L::Hebrew, "לצאת מהמשחק?", "יציאה", "עוד אפליקציות", "ביטול", "הקישו כדי להמשיך לשחק"},
    {L::Thai, "ออกจากเกมไหม?", "ออก", "แอปอื่นๆ", "ยกเลิก", "แตะเพื่อเล่นต่อ"},
    {L::Japanese, "ゲームをやめますか？", "やめる", "ほかのアプリ", "キャンセル",
     "タップしてつづける"},
    {L::Chinese, "要退出游戏吗？", "退出", "更多应用", "取消", "点击继续玩"},
    {L::Korean, "게임을 끝낼까요?", "끝내기", "다른 앱", "취소", "탭하여 계속하기"},
    {L::Catalan, "SORTIR DEL JOC?", "SORTIR", "MÉS APPS", "CANCEL·LA", "TOCA PER CONTINUAR"},
    {L::Latvian, "IZIET NO SPĒLES?", "IZIET", "CITAS LIETOTNES", "ATCELT",
     "PIESKARIES, LAI SPĒLĒTU TĀLĀK"},
    {L::Slovenian, "ZAPUSTIŠ IGRO?", "IZHOD", "VEČ APLIKACIJ", "PREKLIČI", "TAPNI ZA NADALJEVANJE"},
    {eng::kHindi, "खेल छोड़ें?", "बाहर जाएँ", "और ऐप्स", "रद्द करें", "खेलते रहने के लिए टैप करें"},
}};

// The size of kRows is written out, so a new language needs both its row and a higher count: a row
// too many does not compile, while a count set too high would leave an empty row at the end. The
// fallback goes by position, so English has to stay on top. The ";" closing the Greek title is
// that language's question mark.
constexpr eng::TextTable<MenuText> kTable{kRows};

}  // namespace

// The table itself is local to this source file, so other files reach it through this reference.
// It is a constant with static storage: the reference stays valid for the whole run, callers have
// nothing to free, and it can be used even while other static objects are still being set up.
const eng::TextTable<MenuText>& menuTexts() {
    return kTable;
}

}  // namespace qv
