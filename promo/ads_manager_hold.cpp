#include "promo/ads_manager_hold.h"

#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace qv {

namespace {

constexpr std::string_view kAdsManager = "QuorvelAdsManager", kBannerSwitch = "dontShowBannerNow";

// One bool handed to a field's reader.
class BoolReader : public eng::FieldReader {
public:
    explicit BoolReader(bool v) : v_(v) {}
    bool isNull() const override { return false; }
    bool getBool(bool& out) const override { return out = v_, true; }
    bool getNumber(double&) const override { return false; }
    bool getString(std::string&) const override { return false; }
    bool isArray() const override { return false; }
    size_t size() const override { return 0; }
    std::unique_ptr<eng::FieldReader> at(size_t) const override { return nullptr; }
    std::unique_ptr<eng::FieldReader> member(std::string_view) const override { return nullptr; }
    eng::GameObject* findObject(std::string_view) const override { return nullptr; }
    std::string assetPath(std::string_view relative) const override {
        return std::string(relative);
    }
    std::string where() const override { return "the ads manager's banner switch"; }

private:
    bool v_;
};

// The component that carries the banner switch, and its field.
std::pair<eng::Component*, const eng::FieldInfo*> bannerSwitch() {
    eng::GameObject* manager = eng::find(kAdsManager);
    if (!manager) return {};
    for (const std::unique_ptr<eng::Component>& c : manager->components())
        if (const eng::FieldInfo* f = c->type().field(kBannerSwitch)) return {c.get(), f};
    return {};
}

}  // namespace

void AdsManagerHold::hold() {
    eng::GameObject* manager = eng::find(kAdsManager);
    if (!manager) return;
    if (auto [component, field] = bannerSwitch(); component)
        saved_ = field->print(*component) == "true";
    manager->sendMessage("deactivateAds");
}

void AdsManagerHold::activateAds() {
    if (eng::GameObject* manager = eng::find(kAdsManager)) manager->sendMessage("activateAds");
}

void AdsManagerHold::restoreBannerSwitch() {
    if (!saved_) return;
    if (auto [component, field] = bannerSwitch(); component) {
        std::string error;
        (void)field->read(*component, BoolReader(*saved_), error);
    }
    saved_.reset();
}

}  // namespace qv
