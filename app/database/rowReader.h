#pragma once
// Copies the rows of a SELECT into row records by column name, so a query can
// select every column and a content file may hold columns the guide does not read.
// The columns of a statement are matched to fields once, not at every row.
#include <string_view>
#include <variant>
#include <vector>

#include "platform/storage/Sqlite.h"

namespace valdoria {

template <class Row>
struct RowField {
    std::string_view column;
    std::variant<std::string Row::*, std::optional<std::string> Row::*, std::optional<double> Row::*,
                 std::optional<std::int64_t> Row::*>
        member;
};

template <class Row>
class RowReader {
public:
    RowReader(const platform::Statement& statement, const std::vector<RowField<Row>>& fields) {
        for (int c = 0; c < statement.columnCount(); ++c) {
            std::string name = statement.columnName(c);
            for (const auto& f : fields) {
                if (f.column == name) bound_.push_back({c, &f});
            }
        }
    }

    Row read(const platform::Statement& st) const {
        Row row{};
        // Named members rather than a structured binding: clang 14 cannot capture one in a lambda.
        for (const auto& binding : bound_) {
            const int column = binding.first;
            const RowField<Row>* field = binding.second;
            std::visit(
                [&](auto member) {
                    using Member = std::remove_reference_t<decltype(row.*member)>;
                    if constexpr (std::is_same_v<Member, std::string>) row.*member = st.text(column).value_or("");
                    else if constexpr (std::is_same_v<Member, std::optional<std::string>>) row.*member = st.text(column);
                    else if constexpr (std::is_same_v<Member, std::optional<double>>) row.*member = st.real(column);
                    else row.*member = st.int64(column);
                },
                field->member);
        }
        return row;
    }

private:
    std::vector<std::pair<int, const RowField<Row>*>> bound_;
};

}  // namespace valdoria
