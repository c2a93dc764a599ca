#pragma once
// The app query split into form fields, as every server request sends it: the query is cut at
// every "&" into pairs and each pair at "=" into name and value; pairs without a name (from
// "&&" or a leading "=") are never sent. Callers differ only in how a value that itself holds
// "=" is read and in whether the "own_apps" pair goes out.
#include <string_view>

#include "engine/platform/web_request.h"

namespace qv {

enum class QueryValue {
    CutAtSecondEquals,  // "a=b=c" gives the value "b"
    AfterFirstEquals,   // "a=b=c" gives the value "b=c"
};

struct QueryFields {
    QueryValue value = QueryValue::CutAtSecondEquals;
    bool skipOwnApps = false;
};

// Appends the query's pairs to `form` in query order.
void addQueryFields(eng::WebForm& form, std::string_view query, QueryFields how = {});

}  // namespace qv
