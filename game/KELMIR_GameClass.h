#pragma once
#include "core/Core_ClassRegistry.h"

// The three object operations every game class replaces the same way: a
// copy through its copy constructor, its registered name and its size.
#define KELMIR_GAME_CLASS()                           \
public:                                               \
    Core::Object* Clone() const override;             \
    const char* GetClassName() const override;        \
    int GetSize() const override;

// Registers the class under its own name and defines the three operations.
#define KELMIR_DEFINE_GAME_CLASS(Type)                                   \
    QUILL_REGISTER_CLASS(Type, #Type)                                    \
    Core::Object* Type::Clone() const { return new Type(*this); }        \
    int Type::GetSize() const { return static_cast<int>(sizeof(Type)); }
