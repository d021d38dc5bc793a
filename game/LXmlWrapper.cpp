#include "game/LXmlWrapper.h"

#include <climits>
#include <cstdlib>

bool LXmlWrapper::Load(const std::string& path)
{
    m_Document.Clear();
    m_pCurrent = &m_Document;
    return m_Document.LoadFile(path.c_str());
}

bool LXmlWrapper::Navigate(const std::string& path)
{
    if (path.empty()) return false;
    size_t pos = 0;
    if (path[0] == '\\' || path[0] == '/') {
        m_pCurrent = m_Document.RootElement();
        pos = 1;
    }
    while (m_pCurrent != nullptr && pos < path.size()) {
        size_t end = path.find_first_of("\\/", pos);
        if (end == std::string::npos) end = path.size();
        if (end > pos) m_pCurrent = m_pCurrent->FirstChildElement(path.substr(pos, end - pos).c_str());
        pos = end + 1;
    }
    return m_pCurrent != nullptr;
}

const TiXmlElement* LXmlWrapper::Child(const char* name) const
{
    if (m_pCurrent == nullptr || name == nullptr) return nullptr;
    const TiXmlNode* child = m_pCurrent->FirstChild(name);
    return child != nullptr ? child->ToElement() : nullptr;
}

const char* LXmlWrapper::GetString(const char* name) const
{
    const TiXmlElement* element = Child(name);
    return element != nullptr ? element->Attribute("value") : nullptr;
}

int LXmlWrapper::GetInt(const char* name) const
{
    const char* text = GetString(name);
    if (text == nullptr) return 0;
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
