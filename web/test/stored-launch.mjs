// A returning player's launch (calibrated, the age question answered), stored where the game's file
// system keeps its preferences: IndexedDB of the page's origin, as the game's IDBFS mount writes it.
export const STORED = {
  int: { orvik_firstTime: 1, orvik_QualityTested: 1, orvik_qsLevel: 1, orvik_qsLevelMax: 5, orvik_SoundEnabled: 1,
         orvik_difficulty: 1, orvik_npa: 0 },
  float: { orvik_sensitivity: 0.5 },
  string: { orvik_language: 'en', orvik_max_ad_content_rating: 'MA' },
};

// Writes `prefs` as the stored preferences file of the origin `page` is on.
export function storeLaunch(page, prefs = STORED) {
  return page.evaluate((p) => new Promise((resolve, reject) => {
    const req = indexedDB.open('/prefs', 21);
    req.onupgradeneeded = () => req.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', { unique: false });
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const tx = req.result.transaction(['FILE_DATA'], 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 0o100644,
                                        contents: new TextEncoder().encode(JSON.stringify(p)) }, '/prefs/prefs.json');
      tx.oncomplete = () => { req.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), prefs);
}
