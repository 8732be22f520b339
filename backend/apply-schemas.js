'use strict';
// Waits until the local server answers its health check, then sets the classes the
// guide uses (fields, class-level permissions, protected fields) with the master
// key. Clients cannot create classes or add fields: what is not set here does not
// exist for them.
//   node apply-schemas.js SERVER_URL APP_ID MASTER_KEY_FILE SCHEMAS_FILE
const fs = require('fs');

const [serverUrl, appId, masterKeyFile, schemasFile] = process.argv.slice(2);
const masterKey = fs.readFileSync(masterKeyFile, 'utf8').trim();
const schemas = JSON.parse(fs.readFileSync(schemasFile, 'utf8'));
const headers = { 'X-Parse-Application-Id': appId, 'X-Parse-Master-Key': masterKey, 'Content-Type': 'application/json' };

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

async function waitForHealth(deadline) {
  while (Date.now() < deadline) {
    try {
      const answer = await fetch(`${serverUrl}/health`);
      if (answer.status === 200) return;
    } catch (e) {
      // not listening yet
    }
    await sleep(100);
  }
  throw new Error(`no healthy answer from ${serverUrl}/health`);
}

async function call(method, path, body) {
  const answer = await fetch(`${serverUrl}${path}`, { method, headers, body: body && JSON.stringify(body) });
  const text = await answer.text();
  if (!answer.ok) throw new Error(`${method} ${path}: ${answer.status} ${text}`);
  return JSON.parse(text);
}

async function applyClass(className, wanted) {
  const schema = await fetch(`${serverUrl}/schemas/${className}`, { headers });
  const existing = schema.ok ? (await schema.json()).fields : null;
  const fields = {};
  for (const [name, type] of Object.entries(wanted.fields)) {
    if (!existing || !existing[name]) fields[name] = type;
  }
  const body = { className, fields, classLevelPermissions: wanted.classLevelPermissions };
  if (wanted.indexes && !existing) body.indexes = wanted.indexes;
  await call(existing ? 'PUT' : 'POST', `/schemas/${className}`, body);
}

(async () => {
  await waitForHealth(Date.now() + 60000);
  for (const [className, wanted] of Object.entries(schemas)) await applyClass(className, wanted);
})().catch(error => {
  console.error(`apply-schemas: ${error.message}`);
  process.exit(1);
});
