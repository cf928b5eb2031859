#ifndef QUILL_CORE_CLASSREGISTRY_H
#define QUILL_CORE_CLASSREGISTRY_H

namespace Core {

class Object;

// Makes a new default-constructed object of one class (count 0).
typedef Object* (*ClassFactory)();

struct ClassRegistryEntry {
    const char* name;
    ClassFactory factory;
};

// Class name -> factory, filled by static registration records before main
// runs and only read afterwards. Names are compared byte-wise, case matters.
class ClassRegistry {
public:
    // A registration record: one static object per registrable class. The
    // first registration of a name stays.
    class Register {
    public:
        Register(const char* name, ClassFactory factory);
        const char* GetName() const { return m_entry.name; }
        const ClassRegistryEntry& GetEntry() const { return m_entry; }

    private:
        ClassRegistryEntry m_entry;
    };

    // The entry registered under `name`, or null.
    static const ClassRegistryEntry* Find(const char* name);
};

// A new object of the class registered under `name`, or null when the name
// is unknown.
Object* CreateObject(const char* name);

// Factory for QUILL_REGISTER_CLASS. The plain class new is used so that a
// throwing constructor gives its block back (the file-and-line form cannot).
template <class T>
Object* CreateInstance()
{
    return new T();
}

} // namespace Core

using Core::ClassRegistry;
using Core::ClassRegistryEntry;
using Core::CreateObject;

#define QUILL_CORE_JOIN2(a, b) a##b
#define QUILL_CORE_JOIN(a, b) QUILL_CORE_JOIN2(a, b)

// Registers `Type` under `Name` and defines Type::GetClassName to return the
// very name of the record. Use once at global scope in the class's .cpp:
//   QUILL_REGISTER_CLASS(Engine::Group, "Engine::Group")
#define QUILL_REGISTER_CLASS(Type, Name)                                                          \
    static const ::Core::ClassRegistry::Register QUILL_CORE_JOIN(s_classRegistration_, __LINE__)( \
        Name, &::Core::CreateInstance<Type>);                                                     \
    const char* Type::GetClassName() const { return QUILL_CORE_JOIN(s_classRegistration_, __LINE__).GetName(); }

#endif
