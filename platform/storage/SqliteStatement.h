#pragma once
// A prepared statement. Values are bound to placeholders by index (1-based) or by
// name; columns are read by index (0-based) and come back empty when NULL.
// A statement belongs to its Database and must not outlive it.
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds text, integers (and bool), floating values, nullptr / std::nullopt (NULL),
    // or a std::optional of those (NULL when empty).
    template <class T>
    bool bind(int index, const T& value);
    // name with its prefix (":id", "@id", "$id"), or bare ("id" means ":id").
    template <class T>
    bool bind(std::string_view name, const T& value) {
        int index = parameterIndex(name);
        return index > 0 ? bind(index, value) : fail("no parameter named " + std::string(name));
    }

    // Runs to the next row: true when one is ready, false when done or failed (see failed()).
    bool step();
    // Runs to the end (for INSERT, UPDATE, DELETE); true when it finished without error.
    bool run();
    // Makes the statement ready to run again; bound values stay unless cleared.
    void reset();
    void clearBindings();

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    int columnCount() const;
    std::string columnName(int column) const;
    std::optional<int> columnIndex(std::string_view name) const;
    bool isNull(int column) const;
    std::optional<std::string> text(int column) const;
    std::optional<std::int64_t> int64(int column) const;
    std::optional<double> real(int column) const;

private:
    bool bindNull(int index);
    bool bindInt64(int index, std::int64_t value);
    bool bindDouble(int index, double value);
    bool bindText(int index, std::string_view value);
    bool check(int rc);
    bool fail(std::string why);
    int parameterIndex(std::string_view name) const;
    void finalize();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::string error_;
};

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

template <class T>
bool Statement::bind(int index, const T& value) {
    if constexpr (std::is_same_v<T, std::nullptr_t> || std::is_same_v<T, std::nullopt_t>) {
        return bindNull(index);
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? bind(index, *value) : bindNull(index);
    } else if constexpr (std::is_integral_v<T>) {
        return bindInt64(index, static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return bindDouble(index, static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return bindText(index, std::string_view(value));
    } else {
        static_assert(!sizeof(T), "bind takes text, numbers, NULL or an optional of those");
    }
}

}  // namespace platform
