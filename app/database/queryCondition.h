#pragma once
// A WHERE clause assembled from fixed fragments, with the values that its named
// parameters take: values never enter the SQL text.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/storage/Sqlite.h"

namespace valdoria {

struct Condition {
    using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

    std::vector<std::string> clauses;  // joined by AND
    std::vector<std::pair<std::string, Value>> values;

    Condition& where(std::string clause) {
        clauses.push_back(std::move(clause));
        return *this;
    }
    Condition& bind(std::string name, Value value) {
        values.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    Condition& bindOptional(std::string name, const std::optional<std::int64_t>& value) {
        return bind(std::move(name), value ? Value{*value} : Value{});
    }
    Condition& andAlso(const Condition& other) {
        clauses.insert(clauses.end(), other.clauses.begin(), other.clauses.end());
        values.insert(values.end(), other.values.begin(), other.values.end());
        return *this;
    }

    // " WHERE a AND b", or "" without clauses.
    std::string sql() const {
        std::string out;
        for (const auto& c : clauses) out += (out.empty() ? " WHERE " : " AND ") + c;
        return out;
    }
    bool bindTo(platform::Statement& st) const {
        // Named members rather than a structured binding: clang 14 cannot capture one in a lambda.
        for (const auto& entry : values) {
            const std::string& name = entry.first;
            const Value& value = entry.second;
            bool ok = std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::monostate>) return st.bind(name, nullptr);
                    else return st.bind(name, v);
                },
                value);
            if (!ok) return false;
        }
        return true;
    }
};

}  // namespace valdoria
