/*
 * Holds the wording of the consent and withdrawal screens in 37 languages and offers three ways to
 * use it: the whole table for look-ups, the rows without Hindi, and a step-by-step rotation
 * through the languages. The texts carry a {name} placeholder instead of a company name, so a text
 * taken from the table has to go through withCompanyName before it is shown. The rows are
 * compile-time constants that nothing here changes; the state of the rotation belongs to the
 * caller. The rotation and the list without Hindi both depend on the order of the rows, with Hindi
 * last.
 */
#include "consent/consent_texts.h"

#include "engine/core/log.h"

namespace qv {

namespace {

using L = eng::SystemLanguage;

// Each row has eleven strings matched to ConsentText by position alone: the request, three short
// labels, the text beside the tick box, the withdrawal title and body, yes, no, the policy label
// and the settings label. Swapping two of them still compiles. Neighbouring literals are joined
// with nothing between them, so a needed space must stand inside one of the pieces. A join may
// even fall within a placeholder, as in the Japanese row, where "{" ends one piece and "name}"
// begins the next, so a plain search of the source for {name} does not find every use.
constexpr std::array<eng::TextRow<ConsentText>, 37> kRows{{
    {L::English,
     {"I hereby consent to {name}'s disclosure of the advertising ID of my device to advertising "
      "network companies (see below) for the purpose of serving targeted advertisements in the app "
      "based on my personal preferences.\n",
      "I ACCEPT", "ACCEPTED", "OK",
      "By checking off the box above, I understand that I can always withdraw my consent at any "
      "time from within Settings in the app, and I can find more information on {name}'s "
      "processing of my personal data and the identity of the advertising network companies in "
      "{name}'s <color=#ffff00ff>privacy policy</color>.",
      "WITHDRAW CONSENT?",
      "You have currently given your consent to {name}'s disclosure of the advertising ID of your "
      "device to advertising network companies for the purpose of serving targeted advertisements "
      "in the app based on your personal preferences.\n\nWhen you withdraw your consent, your user "
      "license to use the app will cease automatically.\n\nAre you sure you want to withdraw your "
      "consent?",
      "YES", "NO", "Privacy policy", "Settings"}},
    {L::German,
     {"Hiermit willige ich ein, dass {name} die Werbe-ID meines Geräts an Werbenetzwerke (siehe "
      "unten) weitergibt, damit mir in der App auf meine persönlichen Vorlieben zugeschnittene "
      "Werbung gezeigt wird.\n",
      "ICH STIMME ZU", "ANGENOMMEN", "OK",
      "Mit dem Ankreuzen des Kästchens oben verstehe ich, dass ich meine Einwilligung jederzeit in "
      "den Einstellungen der App widerrufen kann und dass ich mehr über die Verarbeitung meiner "
      "personenbezogenen Daten durch {name} und über die Werbenetzwerke in der "
      "<color=#ffff00ff>Datenschutzerklärung</color> von {name} erfahre.",
      "Zustimmung zurücknehmen?",
      "Du hast derzeit eingewilligt, dass {name} die Werbe-ID deines Geräts an Werbenetzwerke "
      "weitergibt, damit dir in der App auf deine persönlichen Vorlieben zugeschnittene Werbung "
      "gezeigt wird.\n\nWenn du deine Einwilligung widerrufst, erlischt deine Lizenz zur Nutzung "
      "der App automatisch.\n\nMöchtest du deine Einwilligung wirklich widerrufen?",
      "JA", "NEIN", "Datenschutzrichtlinien", "Einstellungen"}},
    {L::Vietnamese,
     {"Tôi đồng ý để {name} chia sẻ ID quảng cáo của thiết bị của tôi với các công ty mạng quảng "
      "cáo (xem bên dưới) nhằm hiển thị quảng cáo nhắm mục tiêu trong ứng dụng dựa trên sở thích "
      "cá nhân của tôi.\n",
      "TÔI CHẤP NHẬN", "ĐÃ CHẤP NHẬN", "OK",
      "Khi đánh dấu vào ô trên, tôi hiểu rằng tôi luôn có thể rút lại sự đồng ý của mình bất cứ "
      "lúc nào trong phần Cài đặt của ứng dụng, và tôi có thể tìm hiểu thêm về cách {name} xử lý "
      "dữ liệu cá nhân của tôi cũng như danh tính các công ty mạng quảng cáo trong "
      "<color=#ffff00ff>chính sách quyền riêng tư</color> của {name}.",
      "RÚT SỰ CHẤP THUẬN?",
      "Bạn hiện đã đồng ý để {name} chia sẻ ID quảng cáo của thiết bị với các công ty mạng quảng "
      "cáo nhằm hiển thị quảng cáo nhắm mục tiêu trong ứng dụng dựa trên sở thích cá nhân của "
      "bạn.\n\nKhi bạn rút lại sự đồng ý, giấy phép sử dụng ứng dụng của bạn sẽ tự động chấm "
      "dứt.\n\nBạn có chắc muốn rút lại sự đồng ý không?",
      "ĐỒNG Ý", "KHÔNG ĐỒNG Ý", "Chính sách quyền riêng tư", "Cài đặt"}},
    {L::Ukrainian,
     {"Цим я даю згоду на те, щоб {name} передавала рекламний ідентифікатор мого пристрою "
      "рекламним мережам (див. нижче) для показу в застосунку реклами, підібраної відповідно до "
      "моїх особистих уподобань.\n",
      "Я ПРИЙМАЮ", "ПРИЙНЯТО", "ДОБРЕ",
      "Позначаючи поле вище, я розумію, що будь-коли можу відкликати свою згоду в Налаштуваннях "
      "застосунку, а більше про обробку моїх персональних даних компанією {name} і про рекламні "
      "мережі можна дізнатися в <color=#ffff00ff>політиці конфіденційності</color> {name}.",
      "ВІДКЛИКАТИ ЗГОДУ?",
      "Зараз ви погодилися, щоб {name} передавала рекламний ідентифікатор вашого пристрою "
      "рекламним мережам для показу в застосунку реклами відповідно до ваших уподобань.\n\nЯкщо ви "
      "відкличете згоду, ваша ліцензія на користування застосунком автоматично припиниться.\n\nВи "
      "справді бажаєте відкликати згоду?",
      "ТАК", "НІ", "політиці конфіденційності", "Налаштування"}},
    {L::Turkish,
     {"{name} şirketinin, kişisel tercihlerime göre uygulamada hedefli reklamlar sunmak amacıyla "
      "cihazımın reklam kimliğini reklam ağı şirketleriyle (aşağıya bakın) paylaşmasına izin "
      "veriyorum.\n",
      "KABUL EDİYORUM", "KABUL EDİLDİ", "TAMAM",
      "Yukarıdaki kutuyu işaretleyerek, iznimi uygulamanın Ayarlar bölümünden istediğim zaman geri "
      "çekebileceğimi ve {name} şirketinin kişisel verilerimi nasıl işlediği ile reklam ağı "
      "şirketlerinin kimliği hakkında daha fazla bilgiyi {name} <color=#ffff00ff>gizlilik "
      "politikasında</color> bulabileceğimi anlıyorum.",
      "İZNİ GERİ ÇEK?",
      "Şu anda {name} şirketinin, kişisel tercihlerinize göre uygulamada hedefli reklamlar sunmak "
      "amacıyla cihazınızın reklam kimliğini reklam ağı şirketleriyle paylaşmasına izin "
      "verdiniz.\n\nİzninizi geri çektiğinizde uygulamayı kullanma lisansınız otomatik olarak sona "
      "erer.\n\nİzninizi geri çekmek istediğinizden emin misiniz?",
      "EVET", "HAYIR", "Gizlilik politikası", "Ayarlar"}},
    {L::Thai,
     {"ข้าพเจ้ายินยอมให้ {name} เปิดเผยรหัสโฆษณาของอุปกรณ์ของข้าพเจ้าแก่บริษัทเครือข่ายโฆษณา (ดูด้านล่าง) "
      "เพื่อแสดงโฆษณาที่ตรงกับความสนใจส่วนตัวของข้าพเจ้าในแอป\n",
      "ข้าพเจ้ายอมรับ", "ยอมรับแล้ว", "ตกลง",
      "เมื่อทำเครื่องหมายในช่องด้านบน ข้าพเจ้าเข้าใจว่าข้าพเจ้าสามารถถอนความยินยอมได้ทุกเมื่อในการตั้งค่าของแอป "
      "และสามารถอ่านข้อมูลเพิ่มเติมเกี่ยวกับการประมวลผลข้อมูลส่วนบุคคลของข้าพเจ้าโดย {name} "
      "และรายชื่อบริษัทเครือข่ายโฆษณาได้ใน<color=#ffff00ff>นโยบายความเป็นส่วนตัว</color>ของ {name}",
      "ถอดถอนการยินยอม?",
      "ขณะนี้คุณได้ยินยอมให้ {name} เปิดเผยรหัสโฆษณาของอุปกรณ์ของคุณแก่บริษัทเครือข่ายโฆษณา "
      "เพื่อแสดงโฆษณาที่ตรงกับความสนใจส่วนตัวของคุณในแอป\n\nเมื่อคุณถอนความยินยอม "
      "สิทธิ์การใช้งานแอปของคุณจะสิ้นสุดลงโดยอัตโนมัติ\n\nคุณแน่ใจหรือไม่ว่าต้องการถอนความยินยอม?",
      "ใช่", "ไม่", "นโยบายความเป็นส่วนตัว", "การตั้งค่า"}},
    {L::Spanish,
     {"Por la presente doy mi consentimiento para que {name} comunique el ID de publicidad de mi "
      "dispositivo a empresas de redes publicitarias (ver abajo) con el fin de mostrarme en la "
      "aplicación anuncios adaptados a mis preferencias personales.\n",
      "ACEPTO", "ACEPTADO", "OK",
      "Al marcar la casilla de arriba, entiendo que puedo retirar mi consentimiento en cualquier "
      "momento desde los Ajustes de la aplicación y que encontraré más información sobre el "
      "tratamiento de mis datos personales por parte de {name} y sobre las redes publicitarias en "
      "la <color=#ffff00ff>política de privacidad</color> de {name}.",
      "¿RETIRAR CONSENTIMIENTO?",
      "Actualmente has dado tu consentimiento para que {name} comunique el ID de publicidad de tu "
      "dispositivo a empresas de redes publicitarias con el fin de mostrarte en la aplicación "
      "anuncios adaptados a tus preferencias personales.\n\nSi retiras tu consentimiento, tu "
      "licencia de uso de la aplicación terminará automáticamente.\n\n¿Seguro que quieres retirar "
      "tu consentimiento?",
      "SÍ", "NO", "Política de privacidad", "Ajustes"}},
    {L::Slovak,
     {"Týmto súhlasím, aby {name} poskytla reklamné ID môjho zariadenia reklamným sieťam (pozri "
      "nižšie) na účely zobrazovania cielenej reklamy v aplikácii podľa mojich osobných "
      "preferencií.\n",
      "PRIJAŤ", "PRIJATÉ", "OK",
      "Označením políčka vyššie beriem na vedomie, že svoj súhlas môžem kedykoľvek odvolať v "
      "Nastaveniach aplikácie a že viac informácií o spracúvaní mojich osobných údajov "
      "spoločnosťou {name} a o reklamných sieťach nájdem v <color=#ffff00ff>zásadách ochrany "
      "osobných údajov</color> spoločnosti {name}.",
      "SKUTOČNE CHCETE ODVOLAŤ SÚHLAS?",
      "Momentálne ste súhlasili, aby {name} poskytla reklamné ID vášho zariadenia reklamným sieťam "
      "na zobrazovanie cielenej reklamy v aplikácii podľa vašich osobných preferencií.\n\nKeď "
      "súhlas odvoláte, vaša licencia na používanie aplikácie automaticky zanikne.\n\nNaozaj "
      "chcete odvolať svoj súhlas?",
      "ÁNO", "NIE", "Privacy policy", "Nastavenia"}},
    {L::Russian,
     {"Настоящим я соглашаюсь на передачу компанией {name} рекламного идентификатора моего "
      "устройства рекламным сетям (см. ниже) для показа в приложении рекламы с учётом моих личных "
      "предпочтений.\n",
      "Я ПРИНИМАЮ", "ПРИНЯТО", "ОК",
      "Отмечая поле выше, я понимаю, что могу в любой момент отозвать своё согласие в Настройках "
      "приложения, а подробнее об обработке моих персональных данных компанией {name} и о "
      "рекламных сетях можно узнать в <color=#ffff00ff>Политике конфиденциальности</color> {name}.",
      "ХОЧЕШЬ ОТОЗВАТЬ СОГЛАСИЕ?",
      "Сейчас ты согласен(на) на передачу компанией {name} рекламного идентификатора твоего "
      "устройства рекламным сетям для показа в приложении рекламы с учётом твоих "
      "предпочтений.\n\nЕсли ты отзовёшь согласие, твоя лицензия на использование приложения "
      "автоматически прекратится.\n\nТы точно хочешь отозвать согласие?",
      "ДА", "НЕТ", "Политике конфиденциальности", "Настройки"}},
    {L::Romanian,
     {"Prin prezenta îmi dau consimțământul ca {name} să comunice ID-ul de publicitate al "
      "dispozitivului meu companiilor de rețele publicitare (vezi mai jos), pentru a-mi afișa în "
      "aplicație reclame adaptate preferințelor mele personale.\n",
      "ACCEPT", "ACCEPTAT", "OK",
      "Bifând căsuța de mai sus, înțeleg că îmi pot retrage oricând consimțământul din Setările "
      "aplicației și că pot afla mai multe despre prelucrarea datelor mele personale de către "
      "{name} și despre rețelele publicitare în <color=#ffff00ff>politica de "
      "confidențialitate</color> a {name}.",
      "ÎȚI RETRAGI CONSIMȚĂMÂNTUL?",
      "În prezent ți-ai dat consimțământul ca {name} să comunice ID-ul de publicitate al "
      "dispozitivului tău companiilor de rețele publicitare, pentru a-ți afișa în aplicație "
      "reclame adaptate preferințelor tale.\n\nDacă îți retragi consimțământul, licența ta de "
      "utilizare a aplicației încetează automat.\n\nSigur vrei să îți retragi consimțământul?",
      "DA", "NU", "Politica de confidențialitate", "Setări"}},
    {L::Portuguese,
     {"Autorizo que a {name} divulgue o ID de publicidade do meu dispositivo a empresas de redes "
      "de publicidade (ver abaixo) para me apresentar na aplicação anúncios direcionados de acordo "
      "com as minhas preferências pessoais.\n",
      "ACEITO", "ACEITE", "OK",
      "Ao assinalar a caixa acima, compreendo que posso retirar o meu consentimento a qualquer "
      "momento nas Definições da aplicação e que encontro mais informações sobre o tratamento dos "
      "meus dados pessoais pela {name} e sobre as redes de publicidade na "
      "<color=#ffff00ff>política de privacidade</color> da {name}.",
      "RETIRAR O CONSENTIMENTO?",
      "Deste o teu consentimento para que a {name} divulgue o ID de publicidade do teu dispositivo "
      "a empresas de redes de publicidade, para te apresentar na aplicação anúncios de acordo com "
      "as tuas preferências pessoais.\n\nSe retirares o consentimento, a tua licença de utilização "
      "da aplicação termina automaticamente.\n\nTens a certeza de que queres retirar o teu "
      "consentimento?",
      "SIM", "NÃO", "Política de privacidade", "Definições"}},
    {L::Polish,
     {"Niniejszym wyrażam zgodę na udostępnianie przez {name} identyfikatora reklamowego mojego "
      "urządzenia firmom sieci reklamowych (patrz niżej) w celu wyświetlania w aplikacji reklam "
      "dopasowanych do moich osobistych preferencji.\n",
      "AKCEPTUJĘ", "ZAAKCEPTOWANO", "OK",
      "Zaznaczając powyższe pole, rozumiem, że mogę w każdej chwili wycofać zgodę w Ustawieniach "
      "aplikacji, a więcej informacji o przetwarzaniu moich danych osobowych przez {name} i o "
      "sieciach reklamowych znajdę w <color=#ffff00ff>Polityce prywatności</color> {name}.",
      "CHCESZ WYCOFAĆ ZGODĘ?",
      "Obecnie wyrażasz zgodę na udostępnianie przez {name} identyfikatora reklamowego Twojego "
      "urządzenia firmom sieci reklamowych w celu wyświetlania w aplikacji reklam dopasowanych do "
      "Twoich preferencji.\n\nPo wycofaniu zgody Twoja licencja na korzystanie z aplikacji "
      "automatycznie wygaśnie.\n\nCzy na pewno chcesz wycofać zgodę?",
      "TAK", "NIE", "Polityce prywatności", "Ustawienia"}},
    {L::Norwegian,
     {"Jeg samtykker herved til at {name} deler reklame-ID-en til enheten min med reklamenettverk "
      "(se nedenfor) for å vise meg målrettede annonser i appen basert på mine personlige "
      "preferanser.\n",
      "JEG GODTAR", "GODTATT", "OK",
      "Ved å krysse av i boksen over forstår jeg at jeg når som helst kan trekke tilbake samtykket "
      "mitt under Innstillinger i appen, og at jeg finner mer informasjon om {name}s behandling av "
      "personopplysningene mine og om reklamenettverkene i {name}s "
      "<color=#ffff00ff>personvernerklæring</color>.",
      "TREKKE TILBAKE SAMTYKKE?",
      "Du har samtykket til at {name} deler reklame-ID-en til enheten din med reklamenettverk for "
      "å vise deg målrettede annonser i appen basert på dine personlige preferanser.\n\nNår du "
      "trekker tilbake samtykket, opphører lisensen din til å bruke appen automatisk.\n\nEr du "
      "sikker på at du vil trekke tilbake samtykket?",
      "JA", "NEI", "Personvernserklæring", "Innstillinger"}},
    {L::Lithuanian,
     {"Sutinku, kad {name} perduotų mano įrenginio reklamos ID reklamos tinklų įmonėms (žr. "
      "toliau), kad programėlėje būtų rodomos pagal mano asmeninius pomėgius pritaikytos "
      "reklamos.\n",
      "AŠ SUTINKU", "PATVIRTINTA", "GERAI",
      "Pažymėdamas laukelį aukščiau suprantu, kad bet kada galiu atšaukti sutikimą programėlės "
      "Nustatymuose, o daugiau apie tai, kaip {name} tvarko mano asmens duomenis, ir apie reklamos "
      "tinklus galiu rasti {name} <color=#ffff00ff>privatumo politikoje</color>.",
      "ATŠAUKTI SUTIKIMĄ?",
      "Šiuo metu esate sutikę, kad {name} perduotų jūsų įrenginio reklamos ID reklamos tinklų "
      "įmonėms, kad programėlėje būtų rodomos pagal jūsų pomėgius pritaikytos "
      "reklamos.\n\nAtšaukus sutikimą, jūsų licencija naudotis programėle automatiškai nustos "
      "galioti.\n\nAr tikrai norite atšaukti sutikimą?",
      "TAIP", "NE", "Privatumo politikoje", "Nustatymai"}},
    {L::Korean,
     {"본인은 {name}이(가) 개인 취향에 맞춘 광고를 앱에 표시하기 위해 내 기기의 광고 ID를 광고 "
      "네트워크 회사(아래 참조)에 제공하는 것에 동의합니다.\n",
      "동의함", "동의 완료", "확인",
      "위 상자에 표시함으로써 앱의 설정에서 언제든지 동의를 철회할 수 있으며, {name}의 개인 정보 "
      "처리와 광고 네트워크 회사에 대한 자세한 내용은 {name}의 <color=#ffff00ff>개인 정보 취급 "
      "방침</color>에서 확인할 수 있음을 이해합니다.",
      "동의를 철회하시겠습니까?",
      "현재 {name}이(가) 개인 취향에 맞춘 광고를 앱에 표시하기 위해 기기의 광고 ID를 광고 네트워크 "
      "회사에 제공하는 것에 동의하셨습니다.\n\n동의를 철회하면 앱 사용 라이선스가 자동으로 "
      "종료됩니다.\n\n정말 동의를 철회하시겠습니까?",
      "예", "아니요", " 개인 정보 취급 방침 ", "설정"}},
    {L::Japanese,
     {"私は、個人の好みに合わせた広告をアプリ内に表示する目的で、{name}"
      "が私の端末の広告IDを広告ネットワーク会社（下記参照）に開示することに同意します。\n",
      "承諾します", "承諾済み", "OK",
      "上のボックスにチェックを入れることで、アプリの設定からいつでも同意を取り消せること、また{"
      "name}による個人データの取り扱いと広告ネットワーク会社については{name}の<color=#ffff00ff>"
      "プライバシーポリシー</color>で確認できることを理解します。",
      "同意を取り消しますか？",
      "現在あなたは、個人の好みに合わせた広告をアプリ内に表示する目的で、{name}"
      "が端末の広告IDを広告ネットワーク会社に開示することに同意しています。\n\n同意を取り消すと、ア"
      "プリの利用ライセンスは自動的に終了します。\n\n本当に同意を取り消しますか？",
      "はい", "いいえ", "プライバシーポリシー", "設定"}},
    {L::Italian,
     {"Con la presente acconsento che {name} comunichi l'ID pubblicitario del mio dispositivo a "
      "società di reti pubblicitarie (vedi sotto) allo scopo di mostrarmi nell'app annunci mirati "
      "in base alle mie preferenze personali.\n",
      "ACCETTO", "ACCETTATO", "OK",
      "Selezionando la casella qui sopra, comprendo che posso revocare il mio consenso in "
      "qualsiasi momento dalle Impostazioni dell'app e che trovo maggiori informazioni sul "
      "trattamento dei miei dati personali da parte di {name} e sulle reti pubblicitarie nella "
      "<color=#ffff00ff>privacy policy</color> di {name}.",
      "REVOCARE IL CONSENSO?",
      "Attualmente hai acconsentito che {name} comunichi l'ID pubblicitario del tuo dispositivo a "
      "società di reti pubblicitarie per mostrarti nell'app annunci mirati in base alle tue "
      "preferenze personali.\n\nSe revochi il consenso, la tua licenza d'uso dell'app cesserà "
      "automaticamente.\n\nSei sicuro di voler revocare il consenso?",
      "SÌ", "NO", "Privacy policy", "Impostazioni"}},
    {L::Indonesian,
     {"Dengan ini saya menyetujui {name} mengungkapkan ID iklan perangkat saya kepada perusahaan "
      "jaringan iklan (lihat di bawah) untuk menampilkan iklan yang ditargetkan di aplikasi "
      "berdasarkan preferensi pribadi saya.\n",
      "SAYA MENERIMA", "DITERIMA", "OKE",
      "Dengan mencentang kotak di atas, saya memahami bahwa saya dapat menarik persetujuan saya "
      "kapan saja melalui Pengaturan di aplikasi, dan saya dapat menemukan informasi lebih lanjut "
      "tentang pemrosesan data pribadi saya oleh {name} dan identitas perusahaan jaringan iklan "
      "dalam <color=#ffff00ff>kebijakan privasi</color> {name}.",
      "PERSETUJUAN PENARIKAN?",
      "Anda saat ini telah menyetujui {name} mengungkapkan ID iklan perangkat Anda kepada "
      "perusahaan jaringan iklan untuk menampilkan iklan yang ditargetkan di aplikasi berdasarkan "
      "preferensi pribadi Anda.\n\nJika Anda menarik persetujuan, lisensi Anda untuk menggunakan "
      "aplikasi akan berakhir secara otomatis.\n\nApakah Anda yakin ingin menarik persetujuan "
      "Anda?",
      "YA", "TIDAK", "Kebijakan privasi", "Pengaturan"}},
    {L::Hungarian,
     {"Hozzájárulok, hogy a(z) {name} az eszközöm hirdetésazonosítóját hirdetési hálózatoknak "
      "(lásd lent) átadja, hogy az alkalmazásban a személyes érdeklődésemnek megfelelő "
      "hirdetéseket lássak.\n",
      "ELFOGADOM", "ELFOGADVA", "OK",
      "A fenti négyzet bejelölésével tudomásul veszem, hogy hozzájárulásomat bármikor "
      "visszavonhatom az alkalmazás Beállításaiban, és hogy a személyes adataim {name} általi "
      "kezeléséről és a hirdetési hálózatokról a(z) {name} <color=#ffff00ff>adatvédelmi "
      "szabályzatában</color> olvashatok bővebben.",
      "HOZZÁJÁRULÁS VISSZAVONÁSA?",
      "Jelenleg hozzájárultál, hogy a(z) {name} az eszközöd hirdetésazonosítóját hirdetési "
      "hálózatoknak átadja, hogy az alkalmazásban a személyes érdeklődésednek megfelelő "
      "hirdetéseket láss.\n\nHa visszavonod a hozzájárulásodat, az alkalmazás használatára szóló "
      "licenced automatikusan megszűnik.\n\nBiztosan vissza szeretnéd vonni a hozzájárulásodat?",
      "IGEN", "NEM", "Adatvédelmi szabályzatában", "Beállítások"}},
    {L::Greek,
     {"Με την παρούσα συναινώ να κοινοποιεί η {name} το αναγνωριστικό διαφήμισης της συσκευής μου "
      "σε εταιρείες δικτύων διαφήμισης (βλ. παρακάτω), ώστε να εμφανίζονται στην εφαρμογή "
      "διαφημίσεις σύμφωνα με τις προσωπικές μου προτιμήσεις.\n",
      "ΑΠΟΔΕΧΟΜΑΙ", "ΑΠΟΔΕΚΤΟ", "ΕΝΤΑΞΕΙ",
      "Επιλέγοντας το παραπάνω πλαίσιο, κατανοώ ότι μπορώ να ανακαλέσω τη συναίνεσή μου "
      "οποιαδήποτε στιγμή από τις Ρυθμίσεις της εφαρμογής και ότι περισσότερες πληροφορίες για την "
      "επεξεργασία των προσωπικών μου δεδομένων από την {name} και για τα δίκτυα διαφήμισης "
      "υπάρχουν στην <color=#ffff00ff>Πολιτική Απορρήτου</color> της {name}.",
      "ΑΝΑΚΛΗΣΗ ΣΥΓΚΑΤΑΘΕΣΗΣ;",
      "Έχεις δώσει τη συναίνεσή σου ώστε η {name} να κοινοποιεί το αναγνωριστικό διαφήμισης της "
      "συσκευής σου σε εταιρείες δικτύων διαφήμισης, για να εμφανίζονται στην εφαρμογή διαφημίσεις "
      "σύμφωνα με τις προτιμήσεις σου.\n\nΑν ανακαλέσεις τη συναίνεσή σου, η άδεια χρήσης της "
      "εφαρμογής λήγει αυτόματα.\n\nΘέλεις σίγουρα να ανακαλέσεις τη συναίνεσή σου;",
      "ΝΑΙ", "ΟΧΙ", "Πολιτική Απορρήτου", "Ρυθμίσεις"}},
    {L::French,
     {"J'accepte par la présente que {name} communique l'identifiant publicitaire de mon appareil "
      "à des régies publicitaires (voir ci-dessous) afin de m'afficher dans l'application des "
      "publicités adaptées à mes préférences personnelles.\n",
      "J'ACCEPTE", "ACCEPTÉ", "D’ACCORD",
      "En cochant la case ci-dessus, je comprends que je peux retirer mon consentement à tout "
      "moment dans les Réglages de l'application et que je trouverai plus d'informations sur le "
      "traitement de mes données personnelles par {name} et sur les régies publicitaires dans la "
      "<color=#ffff00ff>politique de confidentialité</color> de {name}.",
      "RETIRER LE CONSENTEMENT?",
      "Tu as actuellement accepté que {name} communique l'identifiant publicitaire de ton appareil "
      "à des régies publicitaires afin de t'afficher dans l'application des publicités adaptées à "
      "tes préférences personnelles.\n\nSi tu retires ton consentement, ta licence d'utilisation "
      "de l'application prend fin automatiquement.\n\nVeux-tu vraiment retirer ton consentement ?",
      "OUI", "NON", "Politique de confidentialité", "Paramètres"}},
    {L::Estonian,
     {"Annan nõusoleku, et {name} edastaks minu seadme reklaami-ID reklaamivõrgustikele (vt "
      "allpool), et rakenduses näidataks minu isiklikest eelistustest lähtuvaid sihitud "
      "reklaame.\n",
      "J'OLEN NÕUS", "NÕUSOLEK ANTUD", "OK",
      "Ülal oleva kasti märkimisega mõistan, et võin oma nõusoleku igal ajal rakenduse Seadetes "
      "tagasi võtta ning rohkem teavet minu isikuandmete töötlemise kohta ettevõttes {name} ja "
      "reklaamivõrgustike kohta leian {name} <color=#ffff00ff>privaatsuspoliitikast</color>.",
      "NÕUSOLEKU TAGASIVÕTMINE?",
      "Oled praegu nõustunud, et {name} edastab sinu seadme reklaami-ID reklaamivõrgustikele, et "
      "rakenduses näidataks sinu eelistustest lähtuvaid sihitud reklaame.\n\nKui võtad nõusoleku "
      "tagasi, lõpeb sinu litsents rakenduse kasutamiseks automaatselt.\n\nKas oled kindel, et "
      "soovid nõusoleku tagasi võtta?",
      "JAH", "EI", "Privaatsuspoliitikast", "Seaded"}},
    {L::Dutch,
     {"Hierbij geef ik {name} toestemming om de advertentie-ID van mijn apparaat te delen met "
      "advertentienetwerken (zie hieronder), zodat de app mij advertenties toont die passen bij "
      "mijn persoonlijke voorkeuren.\n",
      "IK ACCEPTEER", "GEACCEPTEERD", "OK",
      "Door het vakje hierboven aan te vinken, begrijp ik dat ik mijn toestemming altijd kan "
      "intrekken via de Instellingen in de app, en dat ik meer informatie over de verwerking van "
      "mijn persoonsgegevens door {name} en over de advertentienetwerken vind in het "
      "<color=#ffff00ff>privacybeleid</color> van {name}.",
      "TOESTEMMING INTREKKEN?",
      "Je hebt {name} toestemming gegeven om de advertentie-ID van je apparaat te delen met "
      "advertentienetwerken, zodat de app je advertenties toont die passen bij je persoonlijke "
      "voorkeuren.\n\nAls je je toestemming intrekt, vervalt je licentie om de app te gebruiken "
      "automatisch.\n\nWeet je zeker dat je je toestemming wilt intrekken?",
      "JA", "NEE", "Privacybeleid", "Instellingen"}},
    {L::Danish,
     {"Jeg giver hermed samtykke til, at {name} videregiver min enheds annoncerings-id til "
      "annoncenetværk (se nedenfor) for at vise mig målrettede annoncer i appen baseret på mine "
      "personlige præferencer.\n",
      "JEG ACCEPTERER", "ACCEPTERET", "OK",
      "Ved at sætte kryds i feltet ovenfor forstår jeg, at jeg altid kan trække mit samtykke "
      "tilbage under Indstillinger i appen, og at jeg kan finde mere information om {name}s "
      "behandling af mine personoplysninger og om annoncenetværkene i {name}s "
      "<color=#ffff00ff>fortrolighedspolitik</color>.",
      "TRÆK ACCEPT TILBAGE?",
      "Du har givet samtykke til, at {name} videregiver din enheds annoncerings-id til "
      "annoncenetværk for at vise dig målrettede annoncer i appen baseret på dine personlige "
      "præferencer.\n\nNår du trækker dit samtykke tilbage, ophører din licens til at bruge appen "
      "automatisk.\n\nEr du sikker på, at du vil trække dit samtykke tilbage?",
      "JA", "NEJ", "Fortrolighedspolitik", "Indstillinger"}},
    {L::Czech,
     {"Tímto souhlasím, aby {name} poskytla reklamní ID mého zařízení reklamním sítím (viz níže) "
      "za účelem zobrazování cílené reklamy v aplikaci podle mých osobních preferencí.\n",
      "PŘIJÍMÁM", "PŘIJATO", "OK",
      "Zaškrtnutím políčka výše beru na vědomí, že svůj souhlas mohu kdykoli odvolat v Nastavení "
      "aplikace a že více informací o zpracování mých osobních údajů společností {name} a o "
      "reklamních sítích najdu v <color=#ffff00ff>zásadách ochrany osobních údajů</color> "
      "společnosti {name}.",
      "ZRUŠIT SOUHLAS?",
      "V současnosti jste souhlasili, aby {name} poskytla reklamní ID vašeho zařízení reklamním "
      "sítím za účelem zobrazování cílené reklamy v aplikaci podle vašich osobních "
      "preferencí.\n\nKdyž souhlas odvoláte, vaše licence k používání aplikace automaticky "
      "zanikne.\n\nOpravdu chcete svůj souhlas odvolat?",
      "ANO", "NE", "Zásady ochrany osobních údajů", "Nastavení"}},
    {L::Chinese,
     {"我特此同意{name}"
      "将我设备的广告标识符提供给广告网络公司（见下文），以便根据我的个人偏好在应用中向我展示定向广"
      "告。\n",
      "我接受", "已接受", "好的",
      "勾选上方的方框即表示我了解：我可以随时在应用的设置中撤回同意；有关{name}"
      "如何处理我的个人数据以及广告网络公司的更多信息，可在{name}的<color=#ffff00ff>隐私政策</"
      "color>中查阅。",
      "撤回同意？",
      "您目前已同意{name}"
      "将您设备的广告标识符提供给广告网络公司，以便根据您的个人偏好在应用中展示定向广告。\n\n撤回同"
      "意后，您使用本应用的许可将自动终止。\n\n您确定要撤回同意吗？",
      "是", "不是", "隐私政策", "设置"}},
    {L::Bulgarian,
     {"С настоящото се съгласявам {name} да предоставя рекламния идентификатор на устройството ми "
      "на рекламни мрежи (вижте по-долу), за да ми се показват в приложението реклами според "
      "личните ми предпочитания.\n",
      "ПРИЕМАМ", "ПРИЕТО", "OK",
      "Като отметна полето по-горе, разбирам, че мога да оттегля съгласието си по всяко време от "
      "Настройките на приложението и че повече за обработването на личните ми данни от {name} и за "
      "рекламните мрежи мога да намеря в <color=#ffff00ff>Политиката за поверителност</color> на "
      "{name}.",
      "ОТТЕГЛЯНЕ НА СЪГЛАСИЕТО?",
      "В момента сте се съгласили {name} да предоставя рекламния идентификатор на устройството ви "
      "на рекламни мрежи, за да ви се показват в приложението реклами според личните ви "
      "предпочитания.\n\nКогато оттеглите съгласието си, лицензът ви за ползване на приложението "
      "се прекратява автоматично.\n\nСигурни ли сте, че искате да оттеглите съгласието си?",
      "ДА", "НЕ", "Политиката за поверителност", "Настройки"}},
    {L::Belarusian,
     {"Гэтым я даю згоду на тое, каб {name} перадавала рэкламны ідэнтыфікатар маёй прылады "
      "рэкламным сеткам (гл. ніжэй) для паказу ў праграме рэкламы з улікам маіх асабістых "
      "перавагаў.\n",
      "Я ПРЫМАЮ", "ПРЫНЯТА", "ОК",
      "Адзначаючы поле вышэй, я разумею, што магу ў любы час адклікаць сваю згоду ў Наладах "
      "праграмы, а больш пра апрацоўку маіх персанальных даных кампаніяй {name} і пра рэкламныя "
      "сеткі можна даведацца ў <color=#ffff00ff>Палітыцы прыватнасці</color> {name}.",
      "ХОЧЕШЬ АДКЛІКАЎ ЗГОДУ?",
      "Цяпер ты згодны(ая), каб {name} перадавала рэкламны ідэнтыфікатар тваёй прылады рэкламным "
      "сеткам для паказу ў праграме рэкламы з улікам тваіх перавагаў.\n\nКалі ты адклічаш згоду, "
      "твая ліцэнзія на карыстанне праграмай аўтаматычна спыніцца.\n\nТы сапраўды хочаш адклікаць "
      "згоду?",
      "ДА", "НЕТ", "Палітыцы прыватнасці", "Налады"}},
    {L::Swedish,
     {"Jag samtycker härmed till att {name} lämnar ut min enhets annons-ID till "
      "annonsnätverksföretag (se nedan) i syfte att visa riktade annonser i appen baserat på mina "
      "personliga preferenser.\n",
      "JAG GODKÄNNER", "GODKÄNT", "OK",
      "Genom att kryssa i rutan ovan förstår jag att jag när som helst kan återkalla mitt samtycke "
      "under Inställningar i appen, och att jag kan hitta mer information om hur {name} behandlar "
      "mina personuppgifter och vilka annonsnätverksföretagen är i {name}s "
      "<color=#ffff00ff>integritetspolicy</color>.",
      "ÅTERKALLA SAMTYCKE?",
      "Du har för närvarande samtyckt till att {name} lämnar ut din enhets annons-ID till "
      "annonsnätverksföretag i syfte att visa riktade annonser i appen baserat på dina personliga "
      "preferenser.\n\nNär du återkallar ditt samtycke upphör din användarlicens för appen "
      "automatiskt.\n\nÄr du säker på att du vill återkalla ditt samtycke?",
      "JA", "NEJ", "Integritetspolicy", "Inställningar"}},
    {L::Finnish,
     {"Annan täten suostumukseni siihen, että {name} luovuttaa laitteeni mainostunnuksen "
      "mainosverkostoyrityksille (katso alta) henkilökohtaisiin mieltymyksiini perustuvien "
      "kohdennettujen mainosten näyttämiseksi sovelluksessa.\n",
      "HYVÄKSYN", "HYVÄKSYTTY", "OK",
      "Rastittamalla yllä olevan ruudun ymmärrän, että voin milloin tahansa peruuttaa "
      "suostumukseni sovelluksen Asetuksista ja että löydän lisätietoja siitä, miten {name} "
      "käsittelee henkilötietojani, sekä siitä, mitkä mainosverkostoyritykset ovat kyseessä, "
      "yrityksen {name} <color=#ffff00ff>tietosuojakäytännöstä</color>.",
      "PERUUTETAANKO SUOSTUMUS?",
      "Olet tällä hetkellä antanut suostumuksesi siihen, että {name} luovuttaa laitteesi "
      "mainostunnuksen mainosverkostoyrityksille henkilökohtaisiin mieltymyksiisi perustuvien "
      "kohdennettujen mainosten näyttämiseksi sovelluksessa.\n\nKun peruutat suostumuksesi, "
      "sovelluksen käyttölisenssisi päättyy automaattisesti.\n\nHaluatko varmasti peruuttaa "
      "suostumuksesi?",
      "KYLLÄ", "EI", "Tietosuojakäytäntö", "Asetukset"}},
    {L::Afrikaans,
     {"Hiermee stem ek in dat {name} die advertensie-ID van my toestel aan "
      "advertensienetwerkmaatskappye (sien hieronder) bekend maak met die doel om geteikende "
      "advertensies in die app te wys wat op my persoonlike voorkeure gebaseer is.\n",
      "EK AANVAAR", "AANVAAR", "OK",
      "Deur die blokkie hierbo te merk, verstaan ek dat ek my toestemming te eniger tyd in die app "
      "se Instellings kan terugtrek, en dat ek meer inligting oor {name} se verwerking van my "
      "persoonlike data en die identiteit van die advertensienetwerkmaatskappye in {name} se "
      "<color=#ffff00ff>privaatheidsbeleid</color> kan vind.",
      "TOESTEMMING TERUGTREK?",
      "Jy het tans toestemming gegee dat {name} die advertensie-ID van jou toestel aan "
      "advertensienetwerkmaatskappye bekend maak met die doel om geteikende advertensies in die "
      "app te wys wat op jou persoonlike voorkeure gebaseer is.\n\nWanneer jy jou toestemming "
      "terugtrek, verval jou gebruikerslisensie vir die app outomaties.\n\nIs jy seker jy wil jou "
      "toestemming terugtrek?",
      "JA", "NEE", "Privaatheidsbeleid", "Instellings"}},
    {L::Hebrew,
     {"אני מסכים/ה בזאת ש־{name} תמסור את מזהה הפרסום של המכשיר שלי לחברות של רשתות פרסום (ראו "
      "להלן) לשם הצגת פרסומות מותאמות באפליקציה על פי העדפותיי האישיות.\n",
      "אני מסכים/ה", "התקבל", "אישור",
      "בסימון התיבה שלמעלה אני מבין/ה שאוכל לבטל את הסכמתי בכל עת בהגדרות האפליקציה, ושאוכל למצוא "
      "מידע נוסף על עיבוד המידע האישי שלי על ידי {name} ועל זהות חברות רשתות הפרסום "
      "ב<color=#ffff00ff>מדיניות הפרטיות</color> של {name}.",
      "לבטל את ההסכמה?",
      "כרגע ניתנה הסכמתך לכך ש־{name} תמסור את מזהה הפרסום של המכשיר שלך לחברות של רשתות פרסום לשם "
      "הצגת פרסומות מותאמות באפליקציה על פי העדפותיך האישיות.\n\nכשתבטל/י את הסכמתך, רישיון השימוש "
      "שלך באפליקציה יפקע אוטומטית.\n\nהאם ברצונך באמת לבטל את הסכמתך?",
      "כן", "לא", "מדיניות הפרטיות", "הגדרות"}},
    {L::Arabic,
     {"أوافق بموجب هذا على أن تكشف {name} عن معرّف الإعلانات الخاص بجهازي لشركات شبكات الإعلان "
      "(انظر أدناه) بغرض عرض إعلانات موجّهة في التطبيق بناءً على تفضيلاتي الشخصية.\n",
      "أوافق", "تمت الموافقة", "حسنًا",
      "بوضع علامة في المربع أعلاه، أدرك أنه يمكنني سحب موافقتي في أي وقت من الإعدادات داخل "
      "التطبيق، وأنه يمكنني العثور على مزيد من المعلومات حول معالجة {name} لبياناتي الشخصية وهوية "
      "شركات شبكات الإعلان في <color=#ffff00ff>سياسة الخصوصية</color> الخاصة بـ {name}.",
      "سحب الموافقة؟",
      "لقد وافقت حاليًا على أن تكشف {name} عن معرّف الإعلانات الخاص بجهازك لشركات شبكات الإعلان بغرض "
      "عرض إعلانات موجّهة في التطبيق بناءً على تفضيلاتك الشخصية.\n\nعند سحب موافقتك، ينتهي ترخيص "
      "استخدامك للتطبيق تلقائيًا.\n\nهل أنت متأكد من أنك تريد سحب موافقتك؟",
      "نعم", "لا", "سياسة الخصوصية", "الإعدادات"}},
    {L::Catalan,
     {"Per la present dono el meu consentiment perquè {name} comuniqui l'identificador de "
      "publicitat del meu dispositiu a empreses de xarxes publicitàries (vegeu més avall) amb la "
      "finalitat de mostrar-me a l'aplicació anuncis orientats segons les meves preferències "
      "personals.\n",
      "ACCEPTO", "ACCEPTAT", "D'ACORD",
      "En marcar la casella de dalt, entenc que puc retirar el meu consentiment en qualsevol "
      "moment des de la Configuració de l'aplicació, i que puc trobar més informació sobre el "
      "tractament de les meves dades personals per part de {name} i sobre la identitat de les "
      "empreses de xarxes publicitàries a la <color=#ffff00ff>política de privadesa</color> de "
      "{name}.",
      "RETIRAR EL CONSENTIMENT?",
      "Actualment has donat el teu consentiment perquè {name} comuniqui l'identificador de "
      "publicitat del teu dispositiu a empreses de xarxes publicitàries amb la finalitat de "
      "mostrar-te a l'aplicació anuncis orientats segons les teves preferències personals.\n\nSi "
      "retires el teu consentiment, la teva llicència d'ús de l'aplicació s'extingirà "
      "automàticament.\n\nSegur que vols retirar el teu consentiment?",
      "SÍ", "NO", "Política de privadesa", "Configuració"}},
    {L::Latvian,
     {"Ar šo es piekrītu, ka {name} izpauž manas ierīces reklāmas ID reklāmas tīklu uzņēmumiem "
      "(skatīt zemāk), lai lietotnē rādītu mērķētas reklāmas, kas balstītas uz manām personīgajām "
      "vēlmēm.\n",
      "ES PIEKRĪTU", "PIEKRISTS", "LABI",
      "Atzīmējot lodziņu augstāk, es saprotu, ka jebkurā laikā varu atsaukt savu piekrišanu "
      "lietotnes Iestatījumos un ka vairāk informācijas par to, kā {name} apstrādā manus personas "
      "datus, un par reklāmas tīklu uzņēmumu identitāti varu atrast {name} "
      "<color=#ffff00ff>privātuma politikā</color>.",
      "ATSAUKT PIEKRIŠANU?",
      "Pašlaik ir spēkā tava piekrišana tam, ka {name} izpauž tavas ierīces reklāmas ID reklāmas "
      "tīklu uzņēmumiem, lai lietotnē rādītu mērķētas reklāmas, kas balstītas uz tavām "
      "personīgajām vēlmēm.\n\nKad tu atsauc savu piekrišanu, tava lietotāja licence lietotnes "
      "izmantošanai automātiski beidzas.\n\nVai tiešām vēlies atsaukt savu piekrišanu?",
      "JĀ", "NĒ", "Privātuma politika", "Iestatījumi"}},
    {L::Slovenian,
     {"S tem privolim, da {name} razkrije oglaševalski ID moje naprave podjetjem oglaševalskih "
      "omrežij (glej spodaj) z namenom prikazovanja ciljanih oglasov v aplikaciji na podlagi mojih "
      "osebnih preferenc.\n",
      "SPREJMEM", "SPREJETO", "V REDU",
      "Z označitvijo zgornjega polja razumem, da lahko svojo privolitev kadar koli prekličem v "
      "Nastavitvah aplikacije in da lahko več informacij o tem, kako {name} obdeluje moje osebne "
      "podatke, ter o identiteti podjetij oglaševalskih omrežij najdem v <color=#ffff00ff>politiki "
      "zasebnosti</color> podjetja {name}.",
      "PREKLIC PRIVOLITVE?",
      "Trenutno velja tvoja privolitev, da {name} razkrije oglaševalski ID tvoje naprave podjetjem "
      "oglaševalskih omrežij z namenom prikazovanja ciljanih oglasov v aplikaciji na podlagi "
      "tvojih osebnih preferenc.\n\nKo prekličeš svojo privolitev, tvoja uporabniška licenca za "
      "uporabo aplikacije samodejno preneha.\n\nAli res želiš preklicati svojo privolitev?",
      "DA", "NE", "Politika zasebnosti", "Nastavitve"}},
    {eng::kHindi,
     {"मैं एतद्द्वारा {name} को अपनी व्यक्तिगत पसंद के आधार पर ऐप में लक्षित विज्ञापन दिखाने के उद्देश्य से मेरे "
      "डिवाइस की विज्ञापन आईडी विज्ञापन नेटवर्क कंपनियों (नीचे देखें) को बताने की सहमति देता हूँ।\n",
      "मैं स्वीकार करता हूँ", "स्वीकृत", "ठीक",
      "ऊपर दिए बॉक्स पर निशान लगाकर मैं समझता हूँ कि मैं ऐप की सेटिंग्स में जाकर कभी भी अपनी सहमति वापस ले सकता "
      "हूँ, और {name} द्वारा मेरे निजी डेटा के उपयोग तथा विज्ञापन नेटवर्क कंपनियों के बारे में अधिक जानकारी {name} "
      "की <color=#ffff00ff>निजता नीति</color> में पा सकता हूँ।",
      "सहमति वापस लेनी है?",
      "आपने अभी {name} को अपनी व्यक्तिगत पसंद के आधार पर ऐप में लक्षित विज्ञापन दिखाने के लिए अपने डिवाइस की "
      "विज्ञापन आईडी विज्ञापन नेटवर्क कंपनियों को बताने की सहमति दी है।\n\nसहमति वापस लेने पर ऐप इस्तेमाल करने "
      "का आपका लाइसेंस अपने-आप समाप्त हो जाएगा।\n\nक्या आप सचमुच अपनी सहमति वापस लेना चाहते हैं?",
      "हाँ", "नहीं", "निजता नीति", "सेटिंग्स"}},
}};

// Being constexpr, the table is ready before any code runs, so static initialisers elsewhere can
// use it without depending on the order of start-up. The array's length is written out as 37: a
// further row without a larger number does not compile, while a larger number without a row leaves
// an empty one at the end. That would break the rule that Hindi comes last, so the number and the
// rows have to change together.
constexpr eng::TextTable<ConsentText> kTable{kRows};

}  // namespace

// The table has internal linkage, so code outside this file reaches it through this reference. It
// has static storage and is constant: the reference stays valid for the life of the program, and
// several threads may read through it without a lock. What comes out still contains the raw {name}
// placeholders and colour tags.
const eng::TextTable<ConsentText>& consentTexts() {
    return kTable;
}

// Lists the rows that are picked by a SystemLanguage value, from English at index 0 to Slovenian
// at index 35. Hindi is left out because the rotation selects it by locale code, and gives it a
// step of its own after these. The span points into the static array and copies nothing, so a
// caller may keep it for as long as it likes, but cannot change the rows through it.
std::span<const eng::TextRow<ConsentText>> consentLanguages() {
    // Takes the first 37 - 1 = 36 rows, and so drops whichever row stands last. A new language
    // therefore has to go in before Hindi: placed after it, the new row would be missing from this
    // list and the Hindi row would appear among the ordinary ones. The subtraction cannot wrap
    // below zero, as the array has a fixed, non-zero length.
    return std::span(kRows).first(kRows.size() - 1);
}

// Copies the text from left to right and puts the name in place of each {name}. For "a {name} b
// {name}" and the name "X", the first match is at 2, so "a " and "X" are added and the search goes
// on at 8. The next match is at 11, which adds " b " and "X" and moves on to 17, the end of the
// text. Nothing is found there, an empty tail is added, and the result is "a X b X". The inputs
// are only viewed, and the result is a string of its own.
std::string withCompanyName(std::string_view text, std::string_view name) {
    // Starts empty and only ever grows at the end. An empty text leaves it empty: the first search
    // finds nothing, an empty tail is added and the function returns. Building a new string also
    // leaves the table's constant texts untouched, so the same row can be filled in again with
    // another name.
    std::string out;
    // The loop has no condition of its own, because the only way out is the return inside it. It
    // is sure to end: each further round moves the position at least six characters on, and once
    // no placeholder lies ahead the search fails. The position is always either the start of the
    // text or the character just after a placeholder that has been replaced.
    for (size_t at = 0;;) {
        // The match is exact, so a variant such as "{Name}" or "{ name }" stays in the text as it
        // is. The search compares bytes, which also works for the non-Latin rows: in UTF-8 the
        // bytes of a multi-byte character are all 0x80 or above, so none of them can be mistaken
        // for the brace that starts the placeholder. Starting at the current position, and
        // searching the source text rather than the output, means that an inserted name is never
        // searched itself, even if it contains "{name}".
        const size_t found = text.find("{name}", at);
        // Adds the plain text between the last placeholder and this one. When nothing was found,
        // found is npos, the largest size_t, so the length asked for is far too long and substr
        // cuts it to what is left; the same line thus adds the tail. If the text ends in a
        // placeholder, the position equals the text's size, which substr accepts and answers with
        // an empty view. Two placeholders side by side give a length of 0 and add nothing.
        out += text.substr(at, found - at);
        // Tested after the piece has been added, not before: returning earlier would lose
        // everything behind the last placeholder, and the whole text when it has none. Labels such
        // as "OK" therefore come back unchanged after a single round.
        if (found == std::string_view::npos) return out;
        // The name goes in as it is given, with no escaping and no change for grammar. What
        // surrounds it comes from the row, so the English "{name}'s" becomes the name followed by
        // "'s". An empty name simply removes the placeholder and leaves the spaces around it.
        // Markup inside a name would also be passed on unchanged to whatever shows the text.
        out += name;
        // 6 is the length of "{name}", counting both braces. It has to change together with the
        // literal in the search: a smaller step would copy the end of the placeholder into the
        // result, and a larger one would swallow the text behind it.
        at = found + 6;
    }
}

// Moves the caller's language choice on by one step. All three arguments are read or written in
// place, and the caller has to pass the same ones again for the rotation to continue. A start at
// -1 gives English first; after that the steps run 0 to 35 through the rows and 36 for Hindi, and
// then return to 0. The counter must not be below -1: the remainder of a negative number is
// negative in C++, so -2 would become -1 and then be used as an index. Only the choice changes
// here, and showing the new texts is left to the caller.
void rotateConsentLanguage(int& rotation, std::string& languageISO, eng::SystemLanguage& language) {
    // Fetched once so that the wrap test, the modulus, the Hindi test and the index all use the
    // same list. Its size, 36, is also the number of the Hindi step, so a row added before Hindi
    // lengthens the rotation with no change in this function.
    const auto languages = consentLanguages();
    // Has to be worked out before the counter moves. A value of 36 on entry means that the
    // previous call chose Hindi, so this call goes back to the start. After the next line the
    // counter would be 0, which a first call coming from -1 also produces, and the two cases could
    // no longer be told apart.
    const bool wraps = rotation == static_cast<int>(languages.size());
    // The modulus is 36 + 1 = 37, which makes room for the Hindi step behind the listed rows. From
    // 34 the result is 35, Slovenian; from 35 it is 36, Hindi; from 36 it is 37 % 37 = 0, English.
    // The size is cast to int so that the sum stays signed, like the counter, which may come in as
    // -1.
    rotation = (rotation + 1) % static_cast<int>(languages.size() + 1);
    // 36 is one past the last index of the list, so this step has to be caught before the list is
    // indexed. Hindi has no entry there and is chosen through the locale code instead.
    if (rotation == static_cast<int>(languages.size())) {
        // Only the code changes in this step. The language argument keeps the value of the step
        // before, Slovenian when the rotation runs in order, so a caller has to look at the code
        // first and at the language second. AgeText::questionFor keeps to the same order for the
        // age question.
        languageISO = std::string(eng::kHindiLocale);
        // The name is written out here because the language argument still holds the previous
        // step's value, and logging that would name the wrong language.
        eng::log::info("Language: Hindi");
    } else {
        // Sets the code back on each step that is not Hindi. If it were left alone, the Hindi code
        // would stay in place after the wrap and go on winning over the language. The value is the
        // same for every row: the German step also has "eng" here, so outside the Hindi step it is
        // the language argument, not the code, that tells which row is meant.
        languageISO = "eng";
        // The counter is between 0 and 35 in this branch, given a start of -1 or more, so the cast
        // is sound and the index lies inside the list. The order is that of the rows: 0 is
        // English, 1 German, 2 Vietnamese and 35 Slovenian. Moving a row therefore changes when it
        // comes up in the rotation.
        language = languages[static_cast<size_t>(rotation)].language;
        // On the step back to the start the message reports the finished round instead of a
        // language name, although the language has been set to English just as on a first step. A
        // tester can tell from it that all 37 steps have been shown. The first literal is wrapped
        // in std::string so that both outcomes of the conditional have the same type.
        eng::log::info(wraps ? std::string("Language rotation done")
                             : "Language: " + std::string(eng::systemLanguageName(language)));
    }
}

}  // namespace qv
