/*
 * Walks a query string pair by pair and adds the named ones to a web form.
 */
#include "services/query_form.h"

#include <string>

namespace qv {

void addQueryFields(eng::WebForm& form, std::string_view query, QueryFields how) {
    size_t start = 0;
    // With "a=1&&b" the pairs are "a=1", "" and "b": the empty one is skipped and b goes out with
    // an empty value. An empty query adds nothing.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) end = query.size();
        std::string_view pair = query.substr(start, end - start);
        start = end + 1;
        const size_t eq = pair.find('=');
        std::string_view name = pair.substr(0, eq);
        if (name.empty() || (how.skipOwnApps && name == "own_apps")) continue;
        std::string_view value;
        if (eq != std::string_view::npos) {
            value = pair.substr(eq + 1);
            if (how.value == QueryValue::CutAtSecondEquals)
                value = value.substr(0, value.find('='));
        }
        form.add(std::string(name), std::string(value));
    }
}

}  // namespace qv
