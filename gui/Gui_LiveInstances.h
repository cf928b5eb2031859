#pragma once

#include <algorithm>
#include <vector>

namespace GUI {

// The live objects of one class in the order they were made, for a class
// whose last made object serves as "the instance". Each object takes only
// itself out when it goes, so an older one that still lives becomes the
// instance again instead of leaving none.
template <class T>
class LiveInstances {
public:
    static void Add(T* instance) { List().push_back(instance); }
    static void Remove(T* instance)
    {
        std::vector<T*>& list = List();
        list.erase(std::remove(list.begin(), list.end(), instance), list.end());
    }
    static T* Last() { return List().empty() ? nullptr : List().back(); }

private:
    // Never destroyed: an instance that outlives static destruction (one
    // kept for a whole run) still finds its list, and stays reachable.
    static std::vector<T*>& List()
    {
        static std::vector<T*>* const list = new std::vector<T*>();
        return *list;
    }
};

} // namespace GUI
