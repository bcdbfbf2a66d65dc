// GIO before Qt: its headers name a field "signals", which Qt defines as a macro.
#include <gio/gio.h>

#include "desktop/input_method/IBusEngines.h"

#include <QLibrary>

namespace {

// GSettings lives in GIO, which is loaded only when the engines are first asked for: most
// sessions never need it, and it would cost every start its loading and its type set-up.
struct Gio
{
    decltype(&g_settings_schema_source_get_default) sourceGetDefault = nullptr;
    decltype(&g_settings_schema_source_lookup) sourceLookup = nullptr;
    decltype(&g_settings_schema_has_key) hasKey = nullptr;
    decltype(&g_settings_schema_unref) schemaUnref = nullptr;
    decltype(&g_settings_new_full) settingsNew = nullptr;
    decltype(&g_settings_get_value) getValue = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;

    bool loaded() const { return objectUnref != nullptr; }
};

template<typename Function>
bool resolve(QLibrary &library, Function &function, const char *name)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

Gio loadGio()
{
    QLibrary library(QStringLiteral("gio-2.0"), 0);
    Gio gio;
    // GObject's symbols come through GIO, which depends on it.
    const bool found
        = resolve(library, gio.sourceGetDefault, "g_settings_schema_source_get_default")
        && resolve(library, gio.sourceLookup, "g_settings_schema_source_lookup")
        && resolve(library, gio.hasKey, "g_settings_schema_has_key")
        && resolve(library, gio.schemaUnref, "g_settings_schema_unref")
        && resolve(library, gio.settingsNew, "g_settings_new_full")
        && resolve(library, gio.getValue, "g_settings_get_value")
        && resolve(library, gio.objectUnref, "g_object_unref");
    // The library stays loaded: GIO registers types with GObject, which cannot be undone.
    return found ? gio : Gio{};
}

const Gio &gio()
{
    static const Gio loaded = loadGio();
    return loaded;
}

// The setting key's value, or nullptr when the desktop lacks its schema (GLib would abort)
// or GIO itself.
GVariant *settingValue(const char *schemaId, const char *key)
{
    const Gio &gio = ::gio();
    if (!gio.loaded())
        return nullptr;
    GSettingsSchemaSource *source = gio.sourceGetDefault();
    if (!source)
        return nullptr;
    GSettingsSchema *schema = gio.sourceLookup(source, schemaId, TRUE);
    if (!schema)
        return nullptr;
    GVariant *value = nullptr;
    if (gio.hasKey(schema, key)) {
        GSettings *settings = gio.settingsNew(schema, nullptr, nullptr);
        value = gio.getValue(settings, key);
        gio.objectUnref(settings);
    }
    gio.schemaUnref(schema);
    return value;
}

// What ibus-setup writes: engine names.
void appendPreloadEngines(QStringList &engines)
{
    GVariant *names = settingValue("org.freedesktop.ibus.general", "preload-engines");
    if (!names)
        return;
    if (g_variant_is_of_type(names, G_VARIANT_TYPE_STRING_ARRAY)) {
        gsize count = 0;
        const gchar **strings = g_variant_get_strv(names, &count);
        for (gsize i = 0; i < count; ++i)
            engines.append(QString::fromUtf8(strings[i]));
        g_free(strings);
    }
    g_variant_unref(names);
}

// What GNOME's settings write: (type, name) pairs, the IBus ones among keyboard layouts.
void appendGnomeInputSources(QStringList &engines)
{
    GVariant *sources = settingValue("org.gnome.desktop.input-sources", "sources");
    if (!sources)
        return;
    if (g_variant_is_of_type(sources, G_VARIANT_TYPE("a(ss)"))) {
        GVariantIter iter;
        const gchar *type = nullptr;
        const gchar *name = nullptr;
        g_variant_iter_init(&iter, sources);
        while (g_variant_iter_next(&iter, "(&s&s)", &type, &name)) {
            if (g_strcmp0(type, "ibus") == 0)
                engines.append(QString::fromUtf8(name));
        }
    }
    g_variant_unref(sources);
}

} // namespace

namespace IBusEngines {

QString japaneseEngineAmong(const QStringList &configured)
{
    // The names in /usr/share/ibus/component; ibus-mozc's come from "ibus-engine-mozc --xml".
    static const QStringList japanese
        = {QStringLiteral("anthy"), QStringLiteral("mozc-jp"), QStringLiteral("kkc")};
    for (const QString &engine : configured) {
        if (japanese.contains(engine))
            return engine;
    }
    return {};
}

QStringList configuredEngines()
{
    QStringList engines;
    appendPreloadEngines(engines);
    appendGnomeInputSources(engines);
    engines.removeDuplicates();
    return engines;
}

QString configuredJapaneseEngine()
{
    return japaneseEngineAmong(configuredEngines());
}

} // namespace IBusEngines
