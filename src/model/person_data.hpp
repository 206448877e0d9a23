#pragma once
// A person's values as data: the structured reading's whole values, as the file writes them;
// the literal reading's, as it keeps them (in UTF-8, without the blanks around them).
#include <string>
#include <string_view>

namespace kintaly::model {

struct PersonTable;

std::string wholeText(std::string_view value);  // without the blanks around it
std::string givenData(const PersonTable& t, long long slot);
std::string surnameData(const PersonTable& t, long long slot);
std::string fullNameData(const PersonTable& t, long long slot);
std::string sexData(const PersonTable& t, long long slot);
std::string birthDateData(const PersonTable& t, long long slot);
std::string birthPlaceData(const PersonTable& t, long long slot);
std::string deathDateData(const PersonTable& t, long long slot);
std::string deathPlaceData(const PersonTable& t, long long slot);
std::string marriageDateData(const PersonTable& t, long long slot);
// A header value (software, file date, genealogist) as data.
std::string headerData(const PersonTable& t, const std::string& value);
// A text the literal reading keeps in code page 437, as data.
std::string cp437Data(std::string_view cp437);

}  // namespace kintaly::model
