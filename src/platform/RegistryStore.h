#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>

// One per-user key with typed values (REG_DWORD, REG_SZ, REG_BINARY).
class IRegistryStore {
public:
    enum class Type { Missing, Dword, String, Binary };

    virtual ~IRegistryStore() = default;
    // Opens the key, creating it when missing; false when that is impossible.
    virtual bool open() = 0;
    // Commits what was written since open().
    virtual bool close() = 0;
    // Why the last close() failed, as a sentence the user can read; empty when it did not.
    virtual QString failure() const { return QString(); }

    virtual Type typeOf(const QString& name) const = 0;
    virtual std::optional<int32_t> readInteger(const QString& name) const = 0;
    virtual std::optional<QString> readString(const QString& name) const = 0;
    virtual std::optional<QByteArray> readBinary(const QString& name) const = 0;
    virtual bool writeInteger(const QString& name, int32_t value) = 0;
    virtual bool writeString(const QString& name, const QString& value) = 0;
    virtual bool writeBinary(const QString& name, const QByteArray& value) = 0;
};

// A store held in memory only: for tests, and when no file can be used.
class MemoryRegistryStore : public IRegistryStore {
public:
    struct Value {
        Type type = Type::Missing;
        int32_t integer = 0;
        QString text;
        QByteArray binary;
    };

    bool open() override { return true; }
    bool close() override { return true; }
    Type typeOf(const QString& name) const override;
    std::optional<int32_t> readInteger(const QString& name) const override;
    std::optional<QString> readString(const QString& name) const override;
    std::optional<QByteArray> readBinary(const QString& name) const override;
    bool writeInteger(const QString& name, int32_t value) override;
    bool writeString(const QString& name, const QString& value) override;
    bool writeBinary(const QString& name, const QByteArray& value) override;

    const std::map<QString, Value>& values() const { return values_; }
    void remove(const QString& name) { values_.erase(name); }

protected:
    std::map<QString, Value> values_;
};
