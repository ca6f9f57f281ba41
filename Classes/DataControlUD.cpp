/*
 * Forwards typed saves and loads to the engine's key-value store and keeps no copy, so each load
 * asks the store itself. A save is a set followed by a flush, so several saves in a row flush
 * several times.
 */
#include "DataControlUD.h"

#include "engine/platform/KeyValueStore.h"

void DataControlUD::saveInt(const std::string& key, int value) {
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  store.setInt(key, value);
  store.flush();
}

void DataControlUD::saveBool(const std::string& key, bool value) {
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  store.setBool(key, value);
  store.flush();
}

void DataControlUD::saveString(const std::string& key, const std::string& value) {
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
  store.setString(key, value);
  store.flush();
}

int DataControlUD::loadInt(const std::string& key) {
  return engine::KeyValueStore::instance().getInt(key, 0);
}

bool DataControlUD::loadBool(const std::string& key) {
  return engine::KeyValueStore::instance().getBool(key, false);
}

std::string DataControlUD::loadString(const std::string& key) {
  return engine::KeyValueStore::instance().getString(key, "");
}
