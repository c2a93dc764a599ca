/*
 * Reports the confirmed year of birth to the ad server in the background. send puts the component
 * on an object kept across scene loads, and start launches run. That routine posts the form, waits
 * for a status or the deadline, then ends both the retriever and its own object.
 */
#include "consent/age_log.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "services/ad_server.h"
#include "services/global_variables.h"
#include "services/query_form.h"
#include "services/qv_network.h"
#include "services/qv_web.h"

namespace qv {

ENG_REGISTER(QVAgeLog) {}

void QVAgeLog::send() {
    eng::Engine& engine = eng::Engine::current();
    eng::GameObject* object = engine.createObject(std::string(kObjectName));
    engine.scenes().dontDestroyOnLoad(object);
    object->addComponent<QVAgeLog>();
}

eng::WebForm QVAgeLog::form(int year, std::string_view appQuery) {
    eng::WebForm form;
    form.add("y", std::to_string(year));
    addQueryFields(form, appQuery, {QueryValue::AfterFirstEquals, true});
    return form;
}

void QVAgeLog::start() {
    startRoutine(run());
}

eng::Routine QVAgeLog::run() {
    if (!QVNetwork::QVOnline()) {
        eng::destroy(&gameObject());
        co_return;
    }
    const GlobalVariables* global = GlobalVariables::find();
    eng::Ref<QVWeb> web = QVWeb::Instance();
    if (web)
        web->retrieveText(
            AdServer::androidUrl(AdScript::ageGate),
            form(global ? global->ageVerifYear : 0, global ? global->global_app_query : ""), 5, 15,
            true);
    const double until = eng::Time::realtimeSinceStartup() + kLongestWait;
    // The reference is tested again after each frame, so the wait also ends, without a warning,
    // once it has become empty. With no retriever at all the loop is skipped.
    while (web && !web->status && eng::Time::realtimeSinceStartup() < until)
        co_await eng::NextFrame{};
    if (web && !web->status)
        eng::log::warning("QVAgeLog: no reply from the age log; it is given up");
    if (web) web->destroyInstance();
    eng::destroy(&gameObject());
}

}  // namespace qv
