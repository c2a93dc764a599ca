#pragma once
// The publisher's ad server as the app sees it: the four host addresses and the store prefix
// (settings the player fills), and every script path the framework calls, in one place.
#include <string>
#include <string_view>

namespace qv {

// Host addresses are scheme, host and port without a trailing "/", e.g. "https://127.0.0.1:47700".
struct AdServerHosts {
    std::string android;
    std::string androidTls;  // taken for the rest of the run after a TLS failure
    std::string ios;
    std::string windowsPhone;
    // Replies that start with this are store pages, never links to follow.
    std::string windowsPhoneStorePrefix = "https://www.windowsphone.com/s?appid=";

    // The local ad server's addresses with its listeners from `portBase` on (Android, Android TLS,
    // iOS, Windows Phone at portBase .. portBase + 3).
    static AdServerHosts local(int portBase);
};

// Port base of the local ad server that the hosts default to.
inline constexpr int kLocalAdServerPortBase = 47700;

struct AdServer {
    // This run's hosts; a new engine starts with the local ad server's defaults.
    static AdServerHosts& hosts();
    // Host + path.
    static std::string androidUrl(std::string_view script);
    static std::string iosUrl(std::string_view script);
    static std::string windowsPhoneUrl(std::string_view script);
    // `url` with a leading Android host replaced by the Android TLS host; other URLs unchanged.
    static std::string toTlsHost(const std::string& url);
};

// Script paths (with the query where the script takes one).
namespace AdScript {
// Android host.
inline constexpr std::string_view preAd = "/android/ad/pread/pread.pl";
inline constexpr std::string_view postAd = "/android/ad/postad/postad.pl";
inline constexpr std::string_view preAdRedirect = "/android/ad/pread/redirect.pl";
inline constexpr std::string_view appSpotRedirect = "/android/ad/appspot/redirect.pl";
inline constexpr std::string_view shopSpotRedirect = "/android/ad/shopspot/redirect.pl";
inline constexpr std::string_view interstitialRedirect =
    "/android/ad/interstitial/interstitial_redirect_zunta.pl";
inline constexpr std::string_view moreAppsQuitMenu = "/android/ad/quit/more_apps.pl?appquitmenu";
inline constexpr std::string_view moreAppsSocialNetworks =
    "/android/ad/quit/more_apps.pl?socialnetworks";
inline constexpr std::string_view videoAdPriority = "/android/ad/videoad/videoad_zunta_android.pl";
inline constexpr std::string_view adNetworkPause = "/android/ad/videoad/adnw_zunta.pl";
inline constexpr std::string_view interstitialList =
    "/android/ad/interstitial/interstitial_zunta.pl";
inline constexpr std::string_view houseAds = "/android/ad/houseads/houseads.pl";
inline constexpr std::string_view ageGate = "/android/ad/pread/age_gate.pl";
inline constexpr std::string_view appSpotList = "/android/ad/appspot/appspot_list.pl";
inline constexpr std::string_view shopSpotList = "/android/ad/shopspot/shopspot_list.pl";
inline constexpr std::string_view appSpotPictures = "/android/ad/appspot/";
inline constexpr std::string_view shopSpotPictures = "/android/ad/shopspot/";
inline constexpr std::string_view rating = "/android/ad/feedback/rating.pl?";
// iOS host.
inline constexpr std::string_view iosPreAd = "/games/ad/pread/pread_zunta.pl";
inline constexpr std::string_view iosPreAdRedirect = "/games/ad/pread/redirect.pl";
inline constexpr std::string_view iosInterstitialList = "/games/ad/interstitial/interstitial.pl";
inline constexpr std::string_view iosInterstitialRedirect =
    "/games/ad/interstitial/interstitial_redirect.pl";
// Windows Phone host (which also answers the quit menu's more-apps script).
inline constexpr std::string_view wpPreAd = "/games/wp/ad/pread/pread.pl";
inline constexpr std::string_view wpPostAd = "/games/wp/ad/postad/postad.pl";
inline constexpr std::string_view wpPreAdRedirect = "/games/wp/ad/pread/redirect.pl";
inline constexpr std::string_view wpInterstitialList = "/games/wp/ad/interstitial/interstitial.pl";
inline constexpr std::string_view wpInterstitialRedirect =
    "/games/wp/ad/interstitial/interstitial_redirect.pl";
}  // namespace AdScript

}  // namespace qv
